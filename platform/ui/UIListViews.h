#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/NSIndexPath.h"

class UIView;

// One element of a list: a cell, or a supplementary view (header, footer) of a kind.
struct UIListElement {
    // Empty for a cell.
    std::string kind;
    NSIndexPath indexPath;

    bool isCell() const { return kind.empty(); }
    auto operator<=>(const UIListElement&) const = default;
};

// The views a collection or table view shows, by element: it makes the views of elements that
// come into sight, takes away those that leave it, and carries views over to their new places
// after an update. What making, placing and showing mean is the list's (its hooks).
class UIListViews {
  public:
    struct Hooks {
        // A view for the element (from the data source); never null.
        std::function<std::shared_ptr<UIView>(const UIListElement&)> make;
        // Places a view shown for the element, new or kept.
        std::function<void(const UIListElement&, UIView&)> place;
        // After a new view was placed and added to the list.
        std::function<void(const UIListElement&, UIView&)> willDisplay;
        // After a view was taken out of the list (it may then be reused).
        std::function<void(const UIListElement&, const std::shared_ptr<UIView>&)> didEndDisplaying;
        // When set, takes the view of an element that left sight instead of it being taken out
        // at once: the view stays in the list, no longer shown for the element.
        std::function<void(const UIListElement&, const std::shared_ptr<UIView>&)> leaveSight;
    };

    // Shows exactly the `wanted` elements in `list`.
    void show(UIView& list, const std::vector<UIListElement>& wanted, const Hooks& hooks);
    // Moves each view to the element `newPlace` answers for its own. The views with no new place
    // are no longer shown for any element but stay in the list: answered, for the caller to
    // take away.
    std::vector<std::pair<UIListElement, std::shared_ptr<UIView>>> remap(
        const std::function<std::optional<UIListElement>(const UIListElement&)>& newPlace);
    void removeAll(const Hooks& hooks);

    std::shared_ptr<UIView> viewForElement(const UIListElement& element) const;
    // The element a view is shown for.
    std::optional<UIListElement> elementOfView(const UIView& view) const;
    const std::map<UIListElement, std::shared_ptr<UIView>>& views() const { return views_; }

  private:
    void _remove(std::map<UIListElement, std::shared_ptr<UIView>>::iterator found,
                 const Hooks& hooks);

    std::map<UIListElement, std::shared_ptr<UIView>> views_;
};
