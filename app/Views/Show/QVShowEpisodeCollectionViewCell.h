#pragma once

#include <memory>
#include <string>

#include "app/DataSources/QVVideoSelection.h"
#include "app/Views/QVBaseCollectionViewCell.h"

class NSLayoutConstraint;
class QVEpisodeView;
class QVVideoObject;
class UILabel;

// An episode: a row on phones (the tile, then the show, title and date beside it), a strip item
// on pads (the texts under the tile). The texts' area opens the episode's details.
class QVShowEpisodeCollectionViewCell : public QVBaseCollectionViewCell {
  public:
    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    void awakeFromNib() override;
    void prepareForReuse() override;
    void setupWithShowName(const std::string& name, std::shared_ptr<QVVideoObject> episode,
                           QVVideoCallback moreInformationCallback, bool hideDivider);
    void moreInformationTapped();

    std::weak_ptr<QVEpisodeView> episodeView;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<UIView> rightSideDividerView;
    std::weak_ptr<NSLayoutConstraint> episodeImageContainerWidthConstraint;
    std::weak_ptr<NSLayoutConstraint> episodeImageContainerHeightConstraint;
    std::weak_ptr<UILabel> showTitleLabel;
    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<UILabel> dateLabel;
    std::weak_ptr<UIView> moreInformationTouchRegion;

    std::string showName;
    std::shared_ptr<QVVideoObject> video;
    QVVideoCallback callback;
};
