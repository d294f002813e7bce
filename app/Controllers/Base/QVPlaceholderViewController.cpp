/*
 * Shows the name and the details on two lines as a placeholder title, with a close button at the
 * top left. Closing walks up to the outermost parent: a sheet is dismissed through its own out
 * animation, and any other parent is asked to dismiss with animation.
 */
#include "app/Controllers/Base/QVPlaceholderViewController.h"

#include "app/Controllers/Base/QVActionSheetViewController.h"
#include "app/Controllers/Base/QVPlaceholderTitle.h"
#include "app/Helpers/QVStyleHelper.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"

QVPlaceholderViewController::QVPlaceholderViewController(std::string name, std::string details)
    : name_(std::move(name)), details_(std::move(details)) {}

void QVPlaceholderViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(QVStyleHelper::dashboardBackgroundColor());
    // Joined by a newline, so a name and its details always appear on separate lines, even when
    // the details are empty.
    titleLabel = QVAddPlaceholderTitle(*view(), name_ + "\n" + details_, "placeholderTitle");
    // Placed by frame, 44 by 44 at (8, 24), with no constraints.
    auto button = std::make_shared<UIButton>(CGRectMake(8, 24, 44, 44));
    button->accessibilityIdentifier = "closeButton";
    button->setImage(UIImage::imageNamed("ic_close"), UIControlStateNormal);
    button->addTarget(sharedAs<QVPlaceholderViewController>(), &QVPlaceholderViewController::close,
                      UIControlEventTouchUpInside);
    view()->addSubview(button);
    closeButton = button;
}

void QVPlaceholderViewController::close() {
    // Climbs parents until none is left, so a placeholder nested in a stack inside a sheet reaches
    // the sheet.
    std::shared_ptr<UIViewController> outermost = sharedAs<UIViewController>();
    while (const auto parent = outermost->parentViewController()) {
        outermost = parent;
    }
    // A sheet is closed through dismiss so that its out animation and window removal run.
    if (const auto sheet = std::dynamic_pointer_cast<QVActionSheetViewController>(outermost)) {
        sheet->dismiss();
        return;
    }
    outermost->dismissViewControllerAnimated(true);
}
