/*
 * Keeps a map from each list element to the view shown for it, in element order. show reconciles
 * that map with the wanted elements: it first drops views no longer wanted, through leaveSight or
 * by removing them from the list. It then places the kept views, and makes, places, adds and
 * announces the new ones. remap rekeys the map after an update and hands back the views that have
 * no new place, while removeAll and _remove take views out and report didEndDisplaying.
 */
#include "platform/ui/UIListViews.h"

#include <set>

#include "platform/ui/UIView.h"

void UIListViews::show(UIView& list, const std::vector<UIListElement>& wanted, const Hooks& hooks) {
    const std::set<UIListElement> keep(wanted.begin(), wanted.end());
    for (auto it = views_.begin(); it != views_.end();) {
        // The next iterator is taken before any erase, since erasing the entry invalidates `it`.
        const auto next = std::next(it);
        if (!keep.count(it->first) && hooks.leaveSight) {
            // The pair is copied out before the erase so leaveSight still gets a live element and
            // view.
            const auto [element, view] = *it;
            views_.erase(it);
            hooks.leaveSight(element, view);
        } else if (!keep.count(it->first)) {
            _remove(it, hooks);
        }
        it = next;
    }
    for (const UIListElement& element : wanted) {
        const auto found = views_.find(element);
        if (found != views_.end()) {
            hooks.place(element, *found->second);
            continue;
        }
        // A new view is placed before it is stored and added to the list, and willDisplay comes
        // last.
        auto view = hooks.make(element);
        hooks.place(element, *view);
        views_[element] = view;
        list.addSubview(view);
        hooks.willDisplay(element, *view);
    }
}

std::vector<std::pair<UIListElement, std::shared_ptr<UIView>>> UIListViews::remap(
    const std::function<std::optional<UIListElement>(const UIListElement&)>& newPlace) {
    std::map<UIListElement, std::shared_ptr<UIView>> moved;
    std::vector<std::pair<UIListElement, std::shared_ptr<UIView>>> leaving;
    for (auto& [element, view] : views_) {
        if (const auto place = newPlace(element)) {
            moved[*place] = view;
        } else {
            leaving.emplace_back(element, view);
        }
    }
    views_ = std::move(moved);
    return leaving;
}

void UIListViews::removeAll(const Hooks& hooks) {
    while (!views_.empty()) {
        _remove(views_.begin(), hooks);
    }
}

void UIListViews::_remove(std::map<UIListElement, std::shared_ptr<UIView>>::iterator found,
                          const Hooks& hooks) {
    const UIListElement element = found->first;
    const auto view = found->second;
    views_.erase(found);
    view->removeFromSuperview();
    hooks.didEndDisplaying(element, view);
}

std::shared_ptr<UIView> UIListViews::viewForElement(const UIListElement& element) const {
    const auto found = views_.find(element);
    return found == views_.end() ? nullptr : found->second;
}

std::optional<UIListElement> UIListViews::elementOfView(const UIView& view) const {
    for (const auto& [element, shown] : views_) {
        if (shown.get() == &view) {
            return element;
        }
    }
    return std::nullopt;
}
