#pragma once

#include <memory>

#include "app/Views/QVBaseView.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UINib.h"

namespace lumora::test {

// A `View` as a screen's nib places it: unarchived inside a nib, so it hears awakeFromNib once
// the nib is loaded. `frame` is where the nib puts it.
template <typename View>
std::shared_ptr<View> loadInNib(const CGRect& frame) {
    std::shared_ptr<View> made;
    UINib::registerNib("TestHost", [&made, frame](UINibLoading& loading) {
        made = QVBaseView::makeInNib<View>(loading, frame);
        return std::vector<std::shared_ptr<NSObject>>{made};
    });
    UINib::loadNibNamed("TestHost", nullptr);
    UINib::unregisterNib("TestHost");
    return made;
}

}  // namespace lumora::test
