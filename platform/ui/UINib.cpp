/*
 * Holds nib builders in a process-wide registry keyed by name, together with a list of awake
 * hooks. instantiateWithOwner tries the "~ipad" name first on the pad idiom and falls back to the
 * plain name. It runs the builder with a UINibLoading that records each object made. Once the
 * builder returns, it calls awakeFromNib and then every hook on those objects, in creation order.
 */
#include "platform/ui/UINib.h"

#include <map>

#include "platform/foundation/Log.h"
#include "platform/foundation/UIDevice.h"
#include "platform/ui/UIView.h"

namespace {

std::map<std::string, UINib::Builder>& builders() {
    // Function-local statics are built on first use, so registering from other static initialisers
    // does not depend on initialisation order.
    static std::map<std::string, UINib::Builder> registered;
    return registered;
}

std::vector<UINib::AwakeFromNibHook>& awakeFromNibHooks() {
    static std::vector<UINib::AwakeFromNibHook> hooks;
    return hooks;
}

}  // namespace

std::shared_ptr<UIView> UINib::Loaded::firstView() const {
    for (const auto& object : topLevelObjects) {
        if (auto view = std::dynamic_pointer_cast<UIView>(object)) {
            return view;
        }
    }
    return nullptr;
}

void UINib::registerNib(const std::string& name, Builder builder) {
    builders()[name] = std::move(builder);
}

void UINib::unregisterNib(const std::string& name) {
    builders().erase(name);
}

void UINib::addAwakeFromNibHook(AwakeFromNibHook hook) {
    awakeFromNibHooks().push_back(std::move(hook));
}

bool UINib::nibExists(const std::string& name) {
    return builders().count(name) > 0;
}

std::shared_ptr<UINib> UINib::nibWithNibName(const std::string& name) {
    return std::make_shared<UINib>(name);
}

UINib::Loaded UINib::instantiateWithOwner(const std::shared_ptr<NSObject>& owner) const {
    const bool pad = UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad;
    auto found = pad ? builders().find(name_ + "~ipad") : builders().end();
    if (found == builders().end()) {
        found = builders().find(name_);
    }
    // A registered but empty builder counts as missing and gives the not-found error with no
    // objects.
    if (found == builders().end() || !found->second) {
        LOG_ERROR("Could not load the nib \"{}\": no nib of that name", name_);
        return {{},
                NSError::errorWithDomain(
                    UINibErrorDomain, UINibErrorNotFound,
                    {{NSError::NSLocalizedDescriptionKey, "No nib named \"" + name_ + "\""}})};
    }
    // Copy the builder: building may register nibs.
    const Builder builder = found->second;
    UINibLoading loading(owner);
    Loaded loaded{builder(loading), std::nullopt};
    // Objects made but not returned as top-level are awoken too, since the loop walks every made
    // object.
    for (const auto& object : loading.instantiated()) {
        object->awakeFromNib();
        for (const auto& hook : awakeFromNibHooks()) {
            hook(*object);
        }
    }
    return loaded;
}

UINib::Loaded UINib::loadNibNamed(const std::string& name, const std::shared_ptr<NSObject>& owner) {
    return UINib(name).instantiateWithOwner(owner);
}
