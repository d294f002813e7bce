#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

// Finds views as a person looks for them: by accessibility identifier, by the text they show,
// or by class. Searches the application's visible windows, the highest level first, each tree
// from its root down with subviews back to front; or only the tree under a given view.
class ViewFinder {
  public:
    // Every visible window.
    ViewFinder();
    explicit ViewFinder(std::shared_ptr<UIView> root);

    std::shared_ptr<UIView> viewWithAccessibilityIdentifier(const std::string& identifier) const;
    // Only views a person can see (see ViewVisibility) showing exactly `text`.
    std::vector<std::shared_ptr<UIView>> viewsWithText(const std::string& text) const;
    std::shared_ptr<UIView> viewWithText(const std::string& text) const;
    // Where on screen a finger touches a link showing exactly `text` on a web page a person can
    // see, when the link is in sight.
    std::optional<CGPoint> pointOfWebLinkWithText(const std::string& text) const;

    template <class View>
    std::vector<std::shared_ptr<View>> viewsOfClass() const {
        std::vector<std::shared_ptr<View>> found;
        for (const auto& view : allViews()) {
            if (auto typed = std::dynamic_pointer_cast<View>(view)) {
                found.push_back(std::move(typed));
            }
        }
        return found;
    }
    template <class View>
    std::shared_ptr<View> viewOfClass() const {
        const auto found = viewsOfClass<View>();
        return found.empty() ? nullptr : found.front();
    }

    std::vector<std::shared_ptr<UIView>> allViews() const;

  private:
    std::vector<std::shared_ptr<UIView>> roots_;
};

// The text a view shows: a label's text, a button's current title, the paragraphs of a web
// page in sight; nothing for other views.
std::optional<std::string> visibleTextOf(const UIView& view);
