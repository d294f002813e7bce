/*
 * Wraps one screen's data load in an overlay. initWithSuperview stores the failure policy and the
 * screen's promise factory, then resets the overlay to hidden and idle.
 * startLoadingWithLoadAnimation clears the text, icon, banner and retry tap, starts the pulse and
 * runs promiseBlock. Each outcome goes through a continuation from latest_: success hides the
 * overlay, a rejection goes to _loadFailed, and finally stops the pulse. A failure shows the error
 * text and icon and turns on the retry recognizer, whose tap restarts the load. Weak outlets are
 * locked before each use, so a missing subview only skips its step.
 */
#include "app/Views/QVLoadingView.h"

#include <utility>

#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/UIImage.h"
#include "shared/SessionManagers/QVBaseHTTPSessionManager.h"

std::shared_ptr<QVLoadingView> QVLoadingView::initWithSuperview(UIView& superview,
                                                                CGFloat topSpacing,
                                                                bool showDivider,
                                                                bool showOnPromiseFailure,
                                                                PromiseBlock promiseBlock) {
    auto view = QVContentStatusView::initWithSuperview<QVLoadingView>(superview, topSpacing);
    view->showOnPromiseFailure = showOnPromiseFailure;
    view->promiseBlock = std::move(promiseBlock);
    view->_prepare(showDivider);
    return view;
}

void QVLoadingView::_commonInit() {
    // The guard turns a repeated call into a no-op, so a second retry recognizer is never created
    // or attached.
    if (hasBeenInitialised()) {
        return;
    }
    QVContentStatusView::_commonInit();
    retryGestureRecognizer = std::make_shared<UITapGestureRecognizer>(sharedAs<QVLoadingView>(),
                                                                      &QVLoadingView::retryAction);
    // It stays off until showContentFailedError, so a tap during a load or on an idle overlay
    // starts nothing.
    retryGestureRecognizer->enabled = false;
    // Without a tap area outlet, the recognizer exists but is attached to no view, so a retry
    // can't be started by tapping.
    if (retryTappableView) {
        retryTappableView->addGestureRecognizer(retryGestureRecognizer);
    }
}

// Sets the idle state. The divider's visibility is decided only here, from showDivider, and no
// other method in this file changes it.
void QVLoadingView::_prepare(bool showDivider) {
    setHidden(true);
    if (const auto label = errorMessageLabel.lock()) {
        label->setText("");
    }
    if (const auto divider = dividerView.lock()) {
        divider->setBackgroundColor(QVStyleHelper::blackColor());
        divider->setHidden(!showDivider);
    }
    retryGestureRecognizer->enabled = false;
    noConnectionMessageVisible_ = false;
    if (const auto banner = noInternetAlertView.lock()) {
        banner->hide(false);
    }
}

void QVLoadingView::startLoadingWithLoadAnimation(bool loadAnimation, bool visibleText) {
    // A new load is marked in latest_ before any continuation is built, so the three continuations
    // below belong to this load.
    latest_.start();
    retryGestureRecognizer->enabled = false;
    if (const auto label = errorMessageLabel.lock()) {
        label->setText("");
    }
    _setPulseTop(0);
    if (const auto icon = iconView.lock()) {
        icon->setHidden(true);
    }
    const auto pulse = loadingAnimationView.lock();
    if (pulse) {
        pulse->startAnimationWithColor(QVStyleHelper::buttonNormalBackgroundColor());
    }
    if (visibleText) {
        if (const auto label = errorMessageLabel.lock()) {
            label->setAttributedText(QVStyleHelper::applyTextStyle(
                QVTextStyle::Body, NSLocalizedString("QVMessaging.UpdatingStatus")));
            label->setTextAlignment(NSTextAlignment::Center);
        }
        // With text, the pulse moves up to leave room under it. For example, an 80-point pulse
        // gets a top of 20 - 80 = -60, so it spans from 60 above the centre to 20 below it,
        // instead of covering the message box from the centre down. Without a pulse outlet the
        // constant is 20.
        _setPulseTop(20 - (pulse ? pulse->frame().size.height : 0));
    }
    if (const auto banner = noInternetAlertView.lock()) {
        banner->hide(false);
        banner->setupWithTitle(NSLocalizedString("QVMessaging.TopBar.NoConnection"));
    }
    noConnectionMessageVisible_ = false;
    setHidden(!loadAnimation);

    // With no load to run, the overlay fails at once: it shows the error and the retry icon, then
    // stops the pulse it just started.
    if (!promiseBlock) {
        LOG_ERROR("The loading overlay has no data load to run");
        _loadFailed(NSError{});
        stopAnimation();
        return;
    }
    const auto self = sharedAs<QVLoadingView>();
    promiseBlock()
        .then(latest_.continuation(weakly(self, [](QVLoadingView& view) { view.setHidden(true); })))
        .catchError(latest_.continuation(weakly(
            self, [](QVLoadingView& view, const NSError& error) { view._loadFailed(error); })))
        // Holds the overlay until the load settles.
        .finally(latest_.continuation([self] { self->stopAnimation(); }));
}

void QVLoadingView::_loadFailed(const NSError& error) {
    // A silent reload, started with loadAnimation false, still becomes visible here when
    // showOnPromiseFailure is true.
    setHidden(!showOnPromiseFailure);
    // Only the app domain's NotConnected code raises the banner. Any other error shows just the
    // error text and the retry icon.
    if (error.domain == QVAppErrorDomain &&
        error.code == static_cast<long>(QVContentErrorCode::NotConnected)) {
        setNoConnectionMessageVisible(true);
    }
    showContentFailedError();
}

void QVLoadingView::stopAnimation() {
    if (const auto pulse = loadingAnimationView.lock()) {
        pulse->stopAnimation();
    }
}

void QVLoadingView::showContentFailedError() {
    if (const auto label = errorMessageLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::Body, NSLocalizedString("QVMessaging.ContentError")));
        label->setTextAlignment(NSTextAlignment::Center);
    }
    if (const auto icon = iconView.lock()) {
        icon->setImage(UIImage::imageNamed("btn_arrow_loading_error"));
        icon->setHidden(false);
    }
    retryGestureRecognizer->enabled = true;
}

void QVLoadingView::setNoConnectionMessageVisible(bool visible) {
    // The flag is stored even when the banner outlet is gone, so noConnectionMessageVisible
    // reports what was last asked for.
    noConnectionMessageVisible_ = visible;
    if (const auto banner = noInternetAlertView.lock()) {
        if (visible) {
            banner->show(true);
        } else {
            banner->hide(true);
        }
    }
}

// A retry always shows the overlay and the updating text, whatever flags started the load that
// failed.
void QVLoadingView::retryAction(UITapGestureRecognizer* /*sender*/) {
    startLoadingWithLoadAnimation(true, true);
}

void QVLoadingView::_setPulseTop(CGFloat constant) {
    if (const auto top = loadingAnimationViewTopConstraint.lock()) {
        top->setConstant(constant);
    }
}
