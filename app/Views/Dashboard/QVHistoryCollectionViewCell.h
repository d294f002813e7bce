#pragma once

#include <functional>
#include <memory>

#include "app/Views/QVBaseCollectionViewCell.h"

class NSLayoutConstraint;
class QVPlaceHolderImageView;
class QVUserHistoryRecord;
class QVVideoObject;
class UIButton;
class UILabel;

// A video of the finish-watching strip: its still, show and episode names, how far the viewer
// got, and a delete button that removes it from the watch history.
class QVHistoryCollectionViewCell : public QVBaseCollectionViewCell {
  public:
    using DeleteBlock = std::function<void(const std::shared_ptr<QVVideoObject>& video)>;

    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    void setupWithShowHistory(const std::shared_ptr<QVVideoObject>& video,
                              const std::shared_ptr<QVUserHistoryRecord>& record,
                              DeleteBlock deleteAction);
    // Asks the service to forget the video; once it has, the delete block removes it.
    void deleteAction();

    // The share of the video watched, 0 to 1: none without a record or a positive duration.
    static float progressOf(const QVVideoObject& video, const QVUserHistoryRecord* record);

    std::weak_ptr<UIView> overlayView;
    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<UILabel> episodeLabel;
    std::weak_ptr<UIView> progressBackgroundView;
    std::weak_ptr<UIView> progressForegroundView;
    std::weak_ptr<QVPlaceHolderImageView> featuredImage;
    std::weak_ptr<NSLayoutConstraint> progressForegroundWidthConstraint;
    std::weak_ptr<UIButton> deleteButton;
    std::weak_ptr<UIButton> playButton;
    std::shared_ptr<QVVideoObject> history;
    DeleteBlock deleteBlock;
};
