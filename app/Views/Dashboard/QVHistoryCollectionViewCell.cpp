/*
 * Fills a finish-watching tile from a video and its history record, and handles deleting it.
 * setupWithShowHistory sets the texts, the progress bar's width and the still, and points the
 * delete button at deleteAction. deleteAction disables the button and asks the content data
 * manager to delete the history. On success it runs the delete block, and when the request ends it
 * enables the button again. The callbacks hold the cell weakly, so a cell that is gone before the
 * reply is skipped.
 */
#include "app/Views/Dashboard/QVHistoryCollectionViewCell.h"

#include <algorithm>
#include <cmath>

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "shared/Categories/NSURL+QVPathPlaceholders.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Models/QVImageSet.h"
#include "shared/Models/QVUserHistoryRecord.h"
#include "shared/Models/QVVideoObject.h"

float QVHistoryCollectionViewCell::progressOf(const QVVideoObject& video,
                                              const QVUserHistoryRecord* record) {
    // A missing record or a missing position both count as position 0.
    const float position = record ? static_cast<float>(record->currentPosition.value_or(0)) : 0;
    const float duration = static_cast<float>(video.duration.value_or(0));
    // A video of no known length shows nothing watched rather than a full bar.
    if (!(duration > 0)) {
        return 0;
    }
    const float progress = position / duration;
    // For example, position 90 over duration 60 gives 1.5, which is clamped to 1; a NaN position
    // gives NaN, which is shown as 0.
    return std::isnan(progress) ? 0 : std::clamp(progress, 0.0F, 1.0F);
}

void QVHistoryCollectionViewCell::setupWithShowHistory(
    const std::shared_ptr<QVVideoObject>& video, const std::shared_ptr<QVUserHistoryRecord>& record,
    DeleteBlock deleteAction) {
    history = video;
    deleteBlock = std::move(deleteAction);
    overlayView.lock()->setBackgroundColor(QVStyleHelper::overlayBlackColor());
    titleLabel.lock()->setAttributedText(QVStyleHelper::applyTextStyle(
        QVTextStyle::OverlayCaption, video ? video->showTitle.value_or("") : ""));
    episodeLabel.lock()->setAttributedText(QVStyleHelper::applyTextStyle(
        QVTextStyle::OverlayCaption, video ? video->name.value_or("") : ""));
    progressBackgroundView.lock()->setBackgroundColor(QVStyleHelper::progressBackgroundColor());
    progressForegroundView.lock()->setBackgroundColor(QVStyleHelper::pinkRedColor());
    const float progress = video ? progressOf(*video, record.get()) : 0;
    // The bar's width is the share times the cell's current width; for example, 0.25 on a
    // 280-point cell gives 70 points.
    progressForegroundWidthConstraint.lock()->setConstant(progress * frame().size.width);
    std::optional<NSURL> url;
    if (video && video->images && video->images->videoTile) {
        // The art is asked for at the cell's frame size at setup time.
        url = qv_urlWithWidth(*video->images->videoTile, frame().size.width, frame().size.height);
    }
    featuredImage.lock()->loadImageWithURL(url);
    deleteButton.lock()->addTarget(sharedAs<QVHistoryCollectionViewCell>(),
                                   &QVHistoryCollectionViewCell::deleteAction,
                                   UIControlEventTouchUpInside);
}

void QVHistoryCollectionViewCell::deleteAction() {
    const auto button = deleteButton.lock();
    button->setEnabled(false);
    // Captured now so the delete block gets the video the request was for, even if the cell shows
    // another video by the time the reply comes.
    const auto video = history;
    const auto self = sharedAs<QVHistoryCollectionViewCell>();
    QVContentDataManager::deleteUserHistoryForVideo(video)
        .then(weakly(self,
                     [video](QVHistoryCollectionViewCell& cell, const auto&) {
                         if (cell.deleteBlock) {
                             cell.deleteBlock(video);
                         }
                     }))
        .finally(weakly(self, [](QVHistoryCollectionViewCell& cell) {
            // The button may be gone even though the cell remains, so it is checked before it is
            // enabled again.
            if (const auto deleteButton = cell.deleteButton.lock()) {
                deleteButton->setEnabled(true);
            }
        }));
}
