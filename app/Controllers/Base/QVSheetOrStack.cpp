/*
 * Presents a home-screen tool in a new action sheet added to the window stack, and takes a tool
 * down: on a phone by a dismissal sent to the screen, on a pad through the sheet that parents it.
 */
#include "app/Controllers/Base/QVSheetOrStack.h"

#include "app/Controllers/Base/QVActionSheetViewController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVWindowHelper.h"

std::shared_ptr<QVActionSheetViewController> QVSheetOrStack::presentInSheet(
    const std::shared_ptr<QVBaseViewController>& screen) {
    auto sheet = std::make_shared<QVActionSheetViewController>(screen);
    QVWindowHelper::sharedInstance()->addActionSheetViewController(sheet, true);
    return sheet;
}

void QVSheetOrStack::close(UIViewController& screen) {
    if (!isPad()) {
        screen.dismissViewControllerAnimated(true);
    } else if (const auto sheet = std::dynamic_pointer_cast<QVActionSheetViewController>(
                   screen.parentViewController())) {
        sheet->dismiss();
    }
}
