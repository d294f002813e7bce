/*
 * Fills a live-list row from a channel. setupWithLiveChannel sizes the logo for the screen, loads
 * the channel's logo, and sets the start-time and title labels from the channel's active
 * broadcast. startTimeText formats the start time. A null channel, or one without an active
 * broadcast, leaves the start time blank and passes no title to the style helper.
 */
#include "app/Views/QVLivestreamTableViewCell.h"

#include <algorithm>
#include <cctype>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVPlaceHolderImageView+SizedURL.h"
#include "platform/foundation/NSDateFormatter.h"

std::string QVLivestreamTableViewCell::startTimeText(NSDate date) {
    NSDateFormatter formatter;
    // "h" drops the hour's leading zero and "a" adds AM or PM. The POSIX locale holds that pattern
    // and the English markers whatever the user's settings, and lower-casing turns "7:05PM" into
    // "7:05pm".
    formatter.setDateFormat("h:mma");
    formatter.setLocale(NSLocale("en_US_POSIX"));
    formatter.setTimeZone(NSTimeZone::defaultTimeZone());
    std::string text = formatter.stringFromDate(date);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

void QVLivestreamTableViewCell::setupWithLiveChannel(
    const std::shared_ptr<QVLiveChannel>& channel) {
    // Small screens take a 60-point logo instead of the nib's 80.
    if (QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
        if (const auto width = imageWidthLayoutConstraint.lock()) {
            width->setConstant(60);
        }
        if (const auto height = imageHeightLayoutConstraint.lock()) {
            height->setConstant(60);
        }
    }
    // Layout is brought up to date before the logo loads, so the image view's frame already
    // reflects the size chosen above.
    layoutIfNeeded();
    if (const auto logo = providerImageView.lock()) {
        QVLoadImageFittingView(*logo, channel ? channel->logo : std::nullopt,
                               UIColor::clearColor());
    }
    setBackgroundColor(QVStyleHelper::blackColor());

    const auto broadcast = channel ? channel->activeBroadcast() : nullptr;
    // A reused cell never keeps the start time of the channel it showed before.
    if (const auto label = startTimeLabel.lock()) {
        // Clearing first means a broadcast without a start date leaves the label empty rather than
        // holding the old text.
        label->setAttributedText(std::nullopt);
        label->setBackgroundColor(QVStyleHelper::blackColor());
        if (broadcast && broadcast->startDate) {
            label->setAttributedText(QVStyleHelper::applyTextStyle(
                QVTextStyle::ListItem, "Started at " + startTimeText(*broadcast->startDate)));
        }
    }
    if (const auto label = showLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::ItemTitle, broadcast ? broadcast->title : std::nullopt));
        label->setBackgroundColor(QVStyleHelper::blackColor());
    }
    selectionStyle = UITableViewCellSelectionStyle::None;
}
