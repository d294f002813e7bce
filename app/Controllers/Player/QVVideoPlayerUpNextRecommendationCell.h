#pragma once

#include <memory>

#include "app/Views/QVBaseTableViewCell.h"
#include "shared/Models/QVVideoObject.h"

class QVPlaceHolderImageView;
class UILabel;

// A recommended video in the up-next table: its still, show, title and when it was available.
class QVVideoPlayerUpNextRecommendationCell : public QVBaseTableViewCell {
  public:
    using QVBaseTableViewCell::QVBaseTableViewCell;

    void awakeFromNib() override;
    void layoutSubviews() override;
    void setupWithVideo(const std::shared_ptr<QVVideoObject>& video);

    std::weak_ptr<UILabel> videoTitleLabel, showTitleLabel, broadcastDateLabel;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<QVPlaceHolderImageView> videoThumbnailImageView;
};
