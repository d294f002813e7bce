/*
 * Styles and lays out one recommendation row. awakeFromNib clears the backgrounds, turns off the
 * selection highlight and tints the divider. layoutSubviews derives every frame from the row's
 * size. setupWithVideo fills the labels and thumbnail from a video, forcing a layout first so the
 * thumbnail has its real frame when its image is requested.
 */
#include "app/Controllers/Player/QVVideoPlayerUpNextRecommendationCell.h"

#include <algorithm>

#include "app/Helpers/QVDisplayHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVPlaceHolderImageView+SizedURL.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr QVTextStyle kTitleTextStyle = QVTextStyle::Detail;
constexpr QVTextStyle kShowTextStyle = QVTextStyle::ItemTitle;
constexpr CGFloat kSpacing = 8;

}  // namespace

void QVVideoPlayerUpNextRecommendationCell::awakeFromNib() {
    QVBaseTableViewCell::awakeFromNib();
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    selectionStyle = UITableViewCellSelectionStyle::None;
    if (const auto divider = dividerView.lock()) {
        divider->setBackgroundColor(QVStyleHelper::dividerColor());
    }
}

// The still keeps the picture's 16:9 at the row's height; the three lines sit beside it.
void QVVideoPlayerUpNextRecommendationCell::layoutSubviews() {
    QVBaseTableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const CGFloat margin = QVStyleHelper::dashboardTitlesIndent();
    // For the nib's 80-point row the still is 64 high and 64 * 16 / 9 ≈ 113.8 wide; a row under 16
    // points clamps the still to zero instead of going negative.
    const CGFloat stillHeight = std::max<CGFloat>(0, size.height - 2 * kSpacing);
    const CGRect still{margin, kSpacing, stillHeight * 16 / 9, stillHeight};
    if (const auto thumbnail = videoThumbnailImageView.lock()) {
        thumbnail->setFrame(still);
    }
    const CGFloat left = CGRectGetMaxX(still) + 12;
    const CGFloat width = std::max<CGFloat>(0, size.width - left - margin);
    // A 64-point still counts as tall, so it gets three 20-point lines starting at (80 - 60) / 2 =
    // 10. A still under 60 gets two 16-point lines, and the date label is hidden.
    const bool tall = stillHeight >= 60;
    const CGFloat line = tall ? 20 : 16;
    const CGFloat lines = tall ? 3 : 2;
    CGFloat top = (size.height - line * lines) / 2;
    // Labels stack in this order: show, then title, then date. A missing label is skipped before
    // `top` advances, so it takes up no line.
    for (const auto& label :
         {showTitleLabel.lock(), videoTitleLabel.lock(), broadcastDateLabel.lock()}) {
        if (!label) {
            continue;
        }
        // A short row has room for the show and the title only.
        label->setHidden(label == broadcastDateLabel.lock() && !tall);
        label->setFrame({left, top, width, line});
        top += line;
    }
    if (const auto divider = dividerView.lock()) {
        divider->setFrame({margin, size.height - 1, size.width - 2 * margin, 1});
    }
}

void QVVideoPlayerUpNextRecommendationCell::setupWithVideo(
    const std::shared_ptr<QVVideoObject>& video) {
    if (const auto title = videoTitleLabel.lock()) {
        title->setAttributedText(
            QVStyleHelper::applyTextStyle(kTitleTextStyle, video->name.value_or("")));
    }
    if (const auto show = showTitleLabel.lock()) {
        show->setAttributedText(
            QVStyleHelper::applyTextStyle(kShowTextStyle, video->showTitle.value_or("")));
    }
    if (const auto thumbnail = videoThumbnailImageView.lock()) {
        // Laying out first gives the thumbnail its row-sized frame before the image that fits it
        // is loaded.
        layoutIfNeeded();
        QVLoadImageFittingView(*thumbnail, video->images ? video->images->videoTile : std::nullopt,
                               QVStyleHelper::loadingImageCharcoalColor());
    }
    if (const auto date = broadcastDateLabel.lock()) {
        if (video->availableDate) {
            date->setAttributedText(QVStyleHelper::applyTextStyle(
                kTitleTextStyle, QVDisplayHelper::availableStringFromDate(video->availableDate)));
        } else {
            // Setting no text clears a date left from an earlier setup of this same cell, so a
            // video without an available date shows none.
            date->setAttributedText(std::nullopt);
        }
    }
}
