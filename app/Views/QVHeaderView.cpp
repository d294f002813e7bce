/*
 * Sets up the header bar once its nib has loaded. awakeFromNib connects the three buttons' taps to
 * their actions, colours the band and the divider, and sets the logo's and menu's edge spacings
 * from the dashboard indent. On small phones it also shrinks the logo and removes the icons'
 * vertical spacing. Each action passes the tap to the weakly held delegate, does nothing once the
 * delegate is gone, and ignores the delegate's answer. fadeInButtons and _buttons work only on the
 * buttons that are still alive.
 */
#include "app/Views/QVHeaderView.h"

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"

void QVHeaderView::awakeFromNib() {
    QVBaseView::awakeFromNib();
    const auto self = sharedAs<QVHeaderView>();
    if (const auto button = settingsButton.lock()) {
        button->addTarget(self, &QVHeaderView::settingsAction, UIControlEventTouchUpInside);
    }
    if (const auto button = searchButton.lock()) {
        button->addTarget(self, &QVHeaderView::searchAction, UIControlEventTouchUpInside);
    }
    if (const auto button = livestreamButton.lock()) {
        button->addTarget(self, &QVHeaderView::livestreamAction, UIControlEventTouchUpInside);
    }
    for (const auto& view : {dividerView.lock(), outerView.lock()}) {
        if (view) {
            view->setBackgroundColor(QVStyleHelper::headerBackgroundColor());
        }
    }
    const CGFloat indent = QVStyleHelper::dashboardTitlesIndent();
    if (const auto leading = headerLeadingConstraint.lock()) {
        leading->setConstant(indent);
    }
    if (const auto trailing = headerTrailingConstraint.lock()) {
        // The trailing spacing is 7 points less than the leading one. With an indent of 16 (the
        // nib's starting leading value), trailing becomes 9, the nib's starting trailing value.
        trailing->setConstant(indent - 7);
    }
    // On small phones each icon's 10-point top and bottom spacing becomes 0, so the icons take the
    // strip's full height. The logo goes from 182×36 to 152×30, keeping close to the same shape
    // (about 5 to 1).
    if (isPhone() && QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
        for (const auto& spacing : verticalSpacingMenuIconConstraints) {
            spacing->setConstant(0);
        }
        if (const auto width = logoWidthConstraint.lock()) {
            width->setConstant(152);
        }
        if (const auto height = logoHeightConstraint.lock()) {
            height->setConstant(30);
        }
    }
}

void QVHeaderView::settingsAction(UIButton* /*sender*/) {
    if (const auto delegate = headerDelegate()) {
        delegate->headerViewDidSelectSettings(*this);
    }
}

void QVHeaderView::searchAction(UIButton* /*sender*/) {
    if (const auto delegate = headerDelegate()) {
        delegate->headerViewDidSelectSearch(*this);
    }
}

void QVHeaderView::livestreamAction(UIButton* /*sender*/) {
    if (const auto delegate = headerDelegate()) {
        delegate->headerViewDidSelectLivestream(*this);
    }
}

void QVHeaderView::fadeInButtons() {
    const auto buttons = _buttons();
    for (const auto& button : buttons) {
        // Every button is set to fully transparent before the animation, so the fade always starts
        // from nothing, even for buttons that were visible.
        button->setAlpha(0);
    }
    UIView::animate(0.3, [&buttons] {
        for (const auto& button : buttons) {
            button->setAlpha(1);
        }
    });
}

std::vector<std::shared_ptr<UIButton>> QVHeaderView::_buttons() const {
    std::vector<std::shared_ptr<UIButton>> buttons;
    for (const auto& weak : {settingsButton, searchButton, livestreamButton}) {
        if (auto button = weak.lock()) {
            buttons.push_back(std::move(button));
        }
    }
    return buttons;
}
