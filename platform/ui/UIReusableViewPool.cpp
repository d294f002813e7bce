/*
 * Keeps one maker per key and a stack of waiting views per key. dequeue hands back the most
 * recently enqueued waiting view, and only when none waits does it call the maker; a key with no
 * maker throws.
 */
#include "platform/ui/UIReusableViewPool.h"

#include <stdexcept>

#include "platform/foundation/Log.h"
#include "platform/foundation/NSStringFromClass.h"

void UIReusableViewPool::registerFactory(const std::string& key, Factory factory) {
    if (factory) {
        makers_[key] = std::move(factory);
    } else {
        makers_.erase(key);
    }
}

void UIReusableViewPool::registerNib(const std::string& key, const std::shared_ptr<UINib>& nib) {
    if (!nib) {
        registerFactory(key, nullptr);
        return;
    }
    // The lambda holds the nib's shared pointer, so the nib stays alive while this factory is
    // registered; each call instantiates it anew with no owner.
    registerFactory(key, [nib] { return nib->instantiateWithOwner(nullptr).firstView(); });
}

std::shared_ptr<UIView> UIReusableViewPool::dequeue(const std::string& key, const std::string& what,
                                                    bool& reused) {
    auto waiting = waiting_.find(key);
    if (waiting != waiting_.end() && !waiting->second.empty()) {
        // Last in, first out: the view enqueued most recently is handed back first.
        auto view = std::move(waiting->second.back());
        waiting->second.pop_back();
        reused = true;
        return view;
    }
    // This is set before the maker lookup, so both a newly made view and a thrown error leave
    // `reused` false.
    reused = false;
    const auto maker = makers_.find(key);
    if (maker == makers_.end()) {
        const std::string message = "unable to dequeue " + what +
                                    ": a nib or a class must be registered for the identifier";
        LOG_ERROR("{}", message);
        throw std::logic_error(message);
    }
    return maker->second();
}

void UIReusableViewPool::enqueue(const std::string& key, std::shared_ptr<UIView> view) {
    waiting_[key].push_back(std::move(view));
}

void UIReusableViewPool::_logStandIn(const UIView* dequeued, const std::type_info& wanted,
                                     const std::string& identifier) {
    LOG_ERROR("The view registered under \"{}\" is {}, not a {}: a plain one stands in", identifier,
              dequeued ? NSStringFromClass(*dequeued) : "missing", NSStringFromClass(wanted));
}
