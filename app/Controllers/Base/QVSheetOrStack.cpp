#include "app/Controllers/Base/QVSheetOrStack.h"

#include "app/Controllers/Base/QVActionSheetViewController.h"
#include "app/Helpers/QVWindowHelper.h"
#include "platform/foundation/UIDevice.h"

bool QVSheetOrStack::isPad() {
    return UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiom::Pad;
}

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
