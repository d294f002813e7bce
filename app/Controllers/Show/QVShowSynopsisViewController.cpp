/*
 * Drives the show-synopsis sheet. viewDidLoad styles the nib's views and fills in the show's name
 * and synopsis, with the hero episode's title on the watch button. viewWillAppear sizes the text
 * area, either from the screen height or from the measured text under a ceiling, and
 * viewDidLayoutSubviews refits the text to the area. Watch plays the show's promoted episode, and
 * cancel closes the sheet around this controller.
 */
#include "app/Controllers/Show/QVShowSynopsisViewController.h"

#include "app/Controllers/Player/QVVideoPlayerViewController.h"
#include "app/Controllers/Show/QVEpisodeMoreInfoViewController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Show/QVScrollingText.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "shared/Models/QVShow.h"

QVShowSynopsisViewController::QVShowSynopsisViewController(std::shared_ptr<QVShow> synopsisShow)
    : QVBaseViewController("QVShowSynopsisViewController"), show(std::move(synopsisShow)) {}

void QVShowSynopsisViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    // The nib's owner references are weak, so these locks rely on the view hierarchy from the nib
    // being loaded by now.
    const auto watch = watchNowButton.lock();
    const auto cancelling = cancelButton.lock();
    watch->setBackgroundColor(QVStyleHelper::blackColor());
    cancelling->setBackgroundColor(QVStyleHelper::blackColor());
    view()->setBackgroundColor(QVStyleHelper::blackColor());
    dividerView.lock()->setBackgroundColor(QVStyleHelper::dividerColor());
    showNameLabel.lock()->setAttributedText(
        QVStyleHelper::applyTextStyle(QVTextStyle::Title, show->name.value_or("")));
    synopsisLabel.lock()->setAttributedText(
        QVStyleHelper::applyTextStyle(QVTextStyle::Body, show->synopsis.value_or("")));
    // Without a hero episode the watch button has an empty title.
    watch->setTitle(show->heroEpisode ? show->heroEpisode->title.value_or("") : "",
                    UIControlStateNormal);
    QVStyleHelper::applyPrimaryTwoButtonStyleToButton(*watch);
    cancelling->setTitle(NSLocalizedString("QVShowPage.Episode.More.Button.Cancel"),
                         UIControlStateNormal);
    QVStyleHelper::applySecondaryButtonStyleToButton(*cancelling);
}

void QVShowSynopsisViewController::viewWillAppear(bool animated) {
    QVBaseViewController::viewWillAppear(animated);
    const auto height = scrollViewHeightConstraint.lock();
    const auto ceiling = scrollViewHeightEqualityConstraint.lock();
    const auto scroll = scrollView.lock();
    // Pads give the area a fixed height equal to its ceiling: the screen height less 175, so 1024
    // gives 849. The fade keeps the hidden state the nib gave it.
    if (isPad()) {
        const CGFloat room = UIScreen::mainScreen()->bounds().size.height - kRoomBesideSynopsis;
        height->setConstant(room);
        ceiling->setConstant(room);
        return;
    }
    // Layout runs first so the scroll view has its final width before the text is measured.
    view()->layoutIfNeeded();
    const CGFloat content = QVFitTextInScrollView(*scroll, *synopsisLabel.lock());
    height->setConstant(content);
    ceiling->setConstant(QVSheetTextCeiling(kRoomBesideSynopsis));
    // The fade shows only when the text is at least as tall as the ceiling, so 400 points of text
    // under a 300 ceiling shows it.
    fadeImageView.lock()->setHidden(content < ceiling->constant());
    scroll->scrollEnabled = true;
}

// The text follows its area's width at every layout.
void QVShowSynopsisViewController::viewDidLayoutSubviews() {
    QVBaseViewController::viewDidLayoutSubviews();
    QVFitTextInScrollView(*scrollView.lock(), *synopsisLabel.lock());
}

void QVShowSynopsisViewController::playNow(UIButton* /*sender*/) {
    // A hero episode that is not among the show's episodes plays nothing.
    if (const auto episode = show->promotedEpisode()) {
        presentViewController(std::make_shared<QVVideoPlayerViewController>(episode, nullptr),
                              true);
    }
}

void QVShowSynopsisViewController::cancel(UIButton* /*sender*/) {
    QVDismissSheetOf(*this);
}
