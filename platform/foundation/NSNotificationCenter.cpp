/*
 * Keeps observers in a list in the order they were added, each with an id, a name, an optional
 * weakly held filter object and a shared block. A post first collects the matching observers, then
 * calls each one only if its id is still in the list. Blocks may therefore add or remove observers
 * during a post, and an observer added then is first called on a later post. observe wraps the
 * token in a Cancellation whose release removes the observer. No locking is done here.
 */
#include "platform/foundation/NSNotificationCenter.h"

#include <algorithm>

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
    static NSNotificationCenter center;
    return center;
}

std::shared_ptr<NSNotificationObserverToken> NSNotificationCenter::addObserverForName(
    const std::string& name, std::shared_ptr<void> object, Block block) {
    const auto id = nextId_++;
    observers_.push_back(
        {id, name, object, object != nullptr, std::make_shared<Block>(std::move(block))});
    return std::make_shared<NSNotificationObserverToken>(id);
}

void NSNotificationCenter::removeObserver(
    const std::shared_ptr<NSNotificationObserverToken>& token) {
    if (!token) {
        return;
    }
    // A token that is unknown or already removed changes nothing.
    std::erase_if(observers_, [&](const Observer& observer) { return observer.id == token->id; });
}

NSNotificationCenter::Observation NSNotificationCenter::observe(const std::string& name,
                                                                std::shared_ptr<void> object,
                                                                Block block) {
    return Observation(
        [this, token = addObserverForName(name, std::move(object), std::move(block))] {
            removeObserver(token);
        });
}

void NSNotificationCenter::postNotification(const NSNotification& notification) {
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Block>>> matching;
    for (const auto& observer : observers_) {
        if (observer.name != notification.name) {
            continue;
        }
        if (observer.filtersObject) {
            auto filter = observer.object.lock();
            // Once the filter object has died, the observer matches no notification at all.
            if (!filter || filter != notification.object) {
                continue;
            }
        }
        // The block is shared, so it stays alive for this post even if the observer is removed
        // meanwhile.
        matching.emplace_back(observer.id, observer.block);
    }
    for (auto& [id, block] : matching) {
        // An observer removed by an earlier one during this post is not called.
        const bool stillRegistered =
            std::any_of(observers_.begin(), observers_.end(),
                        [id = id](const Observer& o) { return o.id == id; });
        if (stillRegistered) {
            (*block)(notification);
        }
    }
}

void NSNotificationCenter::postNotificationName(const std::string& name,
                                                std::shared_ptr<void> object,
                                                nlohmann::json userInfo) {
    postNotification({name, std::move(object), std::move(userInfo)});
}
