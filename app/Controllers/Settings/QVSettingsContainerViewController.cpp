/*
 * Hosts one settings page as a child view controller in the content area, under a header that
 * carries the page's title and a back button. It also runs a one-shot callback on the first
 * appearance. The nib fills the weak outlets before viewDidLoad, and each outlet is checked, so a
 * missing one only skips its part.
 */
#include "app/Controllers/Settings/QVSettingsContainerViewController.h"

#include <utility>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

QVSettingsContainerViewController::QVSettingsContainerViewController(
    std::shared_ptr<UIViewController> contentViewController)
    : contentViewController(std::move(contentViewController)) {}

void QVSettingsContainerViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    if (const auto label = titleLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::Title,
            contentViewController ? contentViewController->title() : std::string()));
    }
    if (const auto leading = backButtonLeadingConstraint.lock()) {
        leading->setConstant(QVStyleHelper::settingsTitlesIndent());
    }
    if (const auto button = backButton.lock()) {
        button->addTarget(sharedAs<QVSettingsContainerViewController>(),
                          &QVSettingsContainerViewController::backAction,
                          UIControlEventTouchUpInside);
    }
    for (const auto& weakView : {dividerView, headerContainerView, contentView}) {
        if (const auto part = weakView.lock()) {
            part->setBackgroundColor(QVStyleHelper::blackColor());
        }
    }
    view()->setBackgroundColor(QVStyleHelper::blackColor());
    const auto content = contentView.lock();
    // Without a page or a content area, the header is still styled but nothing is embedded.
    if (!contentViewController || !content) {
        return;
    }
    // The child is added before its view goes in, and told of its parent after the constraints are
    // set, which is the order UIKit view-controller containment expects.
    addChildViewController(contentViewController);
    const auto& child = contentViewController->view();
    child->translatesAutoresizingMaskIntoConstraints = false;
    content->addSubview(child);
    const std::map<std::string, std::shared_ptr<UIView>> views = {{"view", child}};
    // Zero margins on both axes pin the page's view to all four edges of the content area.
    for (const char* format : {"H:|-(0)-[view]-(0)-|", "V:|-(0)-[view]-(0)-|"}) {
        content->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
            format, NSLayoutFormatOptionsNone, {}, views));
    }
    contentViewController->didMoveToParentViewController(this);
}

void QVSettingsContainerViewController::viewDidAppear(bool animated) {
    QVBaseViewController::viewDidAppear(animated);
    // std::exchange clears the callback before it runs, so appearing again after being covered
    // runs nothing.
    if (const auto appeared = std::exchange(onFirstAppearance, nullptr)) {
        appeared();
    }
}

void QVSettingsContainerViewController::backAction(UIButton* /*sender*/) {
    // Back mirrors how the settings screen opened the page: it dismisses on a pad and pops on a
    // phone.
    if (isPad()) {
        dismissViewControllerAnimated(true);
    } else if (const auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}
