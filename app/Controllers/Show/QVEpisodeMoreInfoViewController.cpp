/*
 * Shows an episode's details in an action sheet: the show and episode titles, air date, duration,
 * time left before expiry, and synopsis. A play button presents the player, and a cancel button
 * dismisses the sheet. On phones, viewWillAppear sizes the synopsis scroll view to its text, up to
 * a share of the screen height, and shows a fade when the text is cut. Every layout then refits
 * the text to the scroll view's width. The outlets are locked without checks, so all of them must
 * be set before viewDidLoad.
 */
#include "app/Controllers/Show/QVEpisodeMoreInfoViewController.h"

#include "app/Controllers/Base/QVActionSheetViewController.h"
#include "app/Controllers/Player/QVVideoPlayerViewController.h"
#include "app/Helpers/QVDisplayHelper.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Helpers/QVTextFormatting.h"
#include "app/Views/Show/QVEpisodeView.h"
#include "app/Views/Show/QVScrollingText.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "shared/Models/QVVideoObject.h"

namespace {

std::string airDateText(const NSDate& date) {
    NSDateFormatter formatter;
    // Abbreviated weekday, two-digit day, abbreviated month and four-digit year.
    formatter.setDateFormat("E, dd MMM yyyy");
    return formatter.stringFromDate(date);
}

}  // namespace

// For example, an 800-point-high screen that is not small, with 200 points of room, gives 0.75 ×
// 800 − 200 = 400. A small screen uses 0.8 instead.
CGFloat QVSheetTextCeiling(CGFloat room) {
    const CGFloat height = UIScreen::mainScreen()->bounds().size.height;
    const CGFloat share = QVScreenSizeHelper::screenSize() == QVScreenSize::Small ? 0.8 : 0.75;
    return share * height - room;
}

// Does nothing when the page's parent is not an action sheet.
void QVDismissSheetOf(const UIViewController& content) {
    if (const auto sheet = std::dynamic_pointer_cast<QVActionSheetViewController>(
            content.parentViewController())) {
        sheet->dismiss();
    }
}

QVEpisodeMoreInfoViewController::QVEpisodeMoreInfoViewController(
    std::shared_ptr<QVVideoObject> video, std::string title, bool extra)
    : QVBaseViewController("QVEpisodeMoreInfoViewController"),
      episode_(std::move(video)),
      showTitle_(std::move(title)),
      isExtra_(extra) {}

void QVEpisodeMoreInfoViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    episodeView.lock()->setupWithVideo(episode_, showTitle_, QVEpisodeViewDisplayStyle::Details);
    const auto play = playNowButton.lock();
    const auto cancelling = cancelButton.lock();
    play->setBackgroundColor(QVStyleHelper::blackColor());
    cancelling->setBackgroundColor(QVStyleHelper::blackColor());
    dividerView.lock()->setBackgroundColor(QVStyleHelper::dividerColor());
    topDividerView.lock()->setBackgroundColor(QVStyleHelper::dividerColor());
    showTitleLabel.lock()->setAttributedText(
        QVStyleHelper::applyTextStyle(QVTextStyle::SectionHeader, showTitle_));
    episodeTitleLabel.lock()->setAttributedText(
        QVStyleHelper::applyTextStyle(QVTextStyle::ItemTitle, episode_->name.value_or("")));
    const auto airDate = episodeAirDateLabel.lock();
    // Cleared first, so an episode without an available date shows an empty line.
    airDate->setText("");
    if (episode_->availableDate) {
        airDate->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::Detail, QVLocalizedFormat("QVShowPage.Episode.More.AirDatePrefix.2lines",
                                                   airDateText(*episode_->availableDate))));
    }
    const std::string duration =
        QVDisplayHelper::sharedInstance().secondsToTimeString(episode_->duration.value_or(0));
    const auto durationLabel = episodeDurationLabel.lock();
    // On a pad, an extra shows its duration in the air-date label instead, replacing any air date,
    // and leaves the duration label empty.
    if (isPad() && isExtra_) {
        airDate->setAttributedText(QVStyleHelper::applyTextStyle(QVTextStyle::Detail, duration));
        durationLabel->setText("");
    } else {
        durationLabel->setAttributedText(
            QVStyleHelper::applyTextStyle(QVTextStyle::Detail, duration));
    }
    const auto remaining = episodeTimeRemainingLabel.lock();
    // Stays a single space when there is no expiry date or the expiry text comes back empty.
    remaining->setText(" ");
    if (episode_->expiryDate) {
        const std::string left = QVDisplayHelper::dateToExpiryString(episode_->expiryDate);
        if (!left.empty()) {
            remaining->setAttributedText(QVStyleHelper::applyTextStyle(
                QVTextStyle::Detail,
                QVLocalizedFormat("QVShowPage.Episode.More.TimeRemainingSuffix", left)));
        }
    }
    synopsisLabel.lock()->setAttributedText(
        QVStyleHelper::applyTextStyle(QVTextStyle::ListItem, episode_->synopsis.value_or("")));
    play->setTitle(NSLocalizedString(isExtra_ ? "QVShowPage.Episode.More.Button.Extra"
                                              : "QVShowPage.Episode.More.Button.Play"),
                   UIControlStateNormal);
    QVStyleHelper::applyPrimaryTwoButtonStyleToButton(*play);
    cancelling->setTitle(NSLocalizedString("QVShowPage.Episode.More.Button.Cancel"),
                         UIControlStateNormal);
    QVStyleHelper::applySecondaryButtonStyleToButton(*cancelling);
}

void QVEpisodeMoreInfoViewController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    const auto scroll = scrollView.lock();
    if (!isPad()) {
        view()->layoutIfNeeded();
        // The layout pass before this gives the views their widths. The returned height is what
        // the synopsis needs, and it is compared below with the ceiling.
        const CGFloat content = QVFitTextInScrollView(*scroll, *synopsisLabel.lock());
        const CGFloat ceiling = QVSheetTextCeiling(kRoomBesideSynopsis);
        scrollViewHeightConstraint.lock()->setConstant(content);
        scrollViewHeightEqualityConstraint.lock()->setConstant(ceiling);
        // For example, with a 400-point ceiling, a 380-point synopsis shows whole without a fade.
        // A 450-point one counts as cut, which shows the fade and adds the bottom spacing so its
        // last line can scroll clear of it.
        const bool cut = content >= ceiling;
        fadeImageView.lock()->setHidden(!cut);
        synopsisLabelBottomConstraint.lock()->setConstant(cut ? kFadeBottomSpacing : 0);
        scroll->scrollEnabled = true;
    }
    episodeView.lock()->updateDisplayedStateWithImageSize(CGSizeZero);
}

// The text follows its area's width at every layout (pads set no heights of their own), with
// room below it to scroll its last line clear of the fade.
void QVEpisodeMoreInfoViewController::viewDidLayoutSubviews() {
    QVBaseViewController::viewDidLayoutSubviews();
    // Passes the bottom spacing that viewWillAppear chose on phones, so every layout keeps the
    // room below the text.
    QVFitTextInScrollView(*scrollView.lock(), *synopsisLabel.lock(),
                          synopsisLabelBottomConstraint.lock()->constant());
}

void QVEpisodeMoreInfoViewController::playNow(UIButton* /*sender*/) {
    // The player is presented from this page, over the sheet, and the sheet is not dismissed
    // first.
    presentViewController(std::make_shared<QVVideoPlayerViewController>(episode_, nullptr), true);
}

void QVEpisodeMoreInfoViewController::cancel(UIButton* /*sender*/) {
    QVDismissSheetOf(*this);
}
