#include "platform/ui/UIResponder.h"

namespace {

std::weak_ptr<UIResponder>& firstResponder() {
    static std::weak_ptr<UIResponder> responder;
    return responder;
}

}  // namespace

UIResponder::~UIResponder() = default;

bool UIResponder::becomeFirstResponder() {
    if (isFirstResponder()) {
        return true;
    }
    if (!canBecomeFirstResponder()) {
        return false;
    }
    if (const auto previous = firstResponder().lock()) {
        if (!previous->resignFirstResponder()) {
            return false;
        }
    }
    firstResponder() = sharedAs<UIResponder>();
    _didBecomeFirstResponder();
    return true;
}

bool UIResponder::resignFirstResponder() {
    if (isFirstResponder()) {
        firstResponder().reset();
        _didResignFirstResponder();
    }
    return true;
}

bool UIResponder::isFirstResponder() const {
    return !firstResponder().owner_before(weak_from_this()) &&
           !weak_from_this().owner_before(firstResponder()) && !firstResponder().expired();
}

std::shared_ptr<UIResponder> UIResponder::currentFirstResponder() {
    return firstResponder().lock();
}
