#include "app/Views/QVNibs.h"

#include <utility>
#include <vector>

#include "app/Views/Prelogin/QVPreloginAlertViewNib.h"
#include "app/Views/Prelogin/QVPreloginFieldNib.h"
#include "app/Views/QVContentStatusViewNib.h"
#include "app/Views/QVHeaderDividerViewNib.h"
#include "platform/ui/UINib.h"

void QVRegisterNibs() {
    static const bool registered = [] {
        const std::vector<std::pair<const char*, UINib::Builder>> nibs = {
            {"QVContentStatusView", QVContentStatusViewNib},
            {"QVHeaderDividerView", QVHeaderDividerViewNib},
            {"QVPreloginAlertView", QVPreloginAlertViewNib},
            {"QVPreloginField", QVPreloginFieldNib},
        };
        for (const auto& [name, builder] : nibs) {
            UINib::registerNib(name, builder);
        }
        return true;
    }();
    (void)registered;
}
