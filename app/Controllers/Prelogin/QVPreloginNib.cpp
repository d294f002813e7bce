/*
 * Builds the pieces the sign-in steps' nibs share: a white content view, a closed error banner
 * with its height constraint, a field row and a row-height constraint. A QVPreloginNibBanner makes
 * its view and constraint together; connect then gives both to a step's QVPreloginErrorBanner, so
 * it must run after construction and before the step shows an error.
 */
#include "app/Controllers/Prelogin/QVPreloginNib.h"

#include "app/Controllers/Prelogin/QVPreloginErrorBanner.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/QVNibLayout.h"

std::shared_ptr<UIView> QVPreloginNibContentView(UINibLoading& loading, CGFloat height) {
    // The view starts 320 wide and `height` high, like every prelogin step.
    auto view = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, height)));
    view->setBackgroundColor(UIColor::whiteColor());
    return view;
}

QVPreloginNibBanner::QVPreloginNibBanner(UINibLoading& loading, UIView& container,
                                         const char* identifier)
    : view(QVBaseView::makeInNib<QVPreloginAlertView>(loading, CGRectMake(0, 0, 320, 0))) {
    view->accessibilityIdentifier = identifier;
    // A constant of 0 keeps the banner closed until the step raises this constraint.
    height = QVNibConstraint(container, view, NSLayoutAttribute::Height, nullptr,
                             NSLayoutAttribute::NotAnAttribute, 0);
}

void QVPreloginNibBanner::connect(QVPreloginErrorBanner& errorBanner) const {
    errorBanner.view = view;
    errorBanner.heightConstraint = height;
}

std::shared_ptr<QVPreloginField> QVPreloginNibField(UINibLoading& loading, const char* identifier) {
    // The row's frame starts at the standard row height; QVPreloginNibRowHeight adds the
    // constraint that holds it there.
    auto row = QVBaseView::makeInNib<QVPreloginField>(
        loading, CGRectMake(0, 0, 320, kQVPreloginNibRowHeight));
    row->accessibilityIdentifier = identifier;
    return row;
}

std::shared_ptr<NSLayoutConstraint> QVPreloginNibRowHeight(UIView& container,
                                                           const std::shared_ptr<UIView>& row) {
    return QVNibConstraint(container, row, NSLayoutAttribute::Height, nullptr,
                           NSLayoutAttribute::NotAnAttribute, kQVPreloginNibRowHeight);
}
