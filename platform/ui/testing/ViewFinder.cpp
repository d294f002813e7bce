/*
 * Searches view trees for tests. allViews flattens each root depth-first, a parent before its
 * subviews, and every finder filters that flat list and takes its first match. By default the
 * roots are the application's windows in reverse order; a given root limits the search to its own
 * tree.
 */
#include "platform/ui/testing/ViewFinder.h"

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWebDocumentView.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/testing/ViewVisibility.h"

namespace {

void collect(const std::shared_ptr<UIView>& view, std::vector<std::shared_ptr<UIView>>& into) {
    into.push_back(view);
    for (const auto& subview : view->subviews()) {
        collect(subview, into);
    }
}

}  // namespace

ViewFinder::ViewFinder() {
    const auto windows = UIApplication::sharedApplication().windows();
    // Reversed so the window last in the application's list is searched first.
    roots_.assign(windows.rbegin(), windows.rend());
}

ViewFinder::ViewFinder(std::shared_ptr<UIView> root) {
    // A null root leaves roots_ empty, so every search finds nothing.
    if (root) {
        roots_.push_back(std::move(root));
    }
}

std::vector<std::shared_ptr<UIView>> ViewFinder::allViews() const {
    std::vector<std::shared_ptr<UIView>> views;
    for (const auto& root : roots_) {
        collect(root, views);
    }
    return views;
}

std::shared_ptr<UIView> ViewFinder::viewWithAccessibilityIdentifier(
    const std::string& identifier) const {
    for (const auto& view : allViews()) {
        if (view->accessibilityIdentifier == identifier) {
            return view;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<UIView>> ViewFinder::viewsWithText(const std::string& text) const {
    auto views = allViews();
    std::erase_if(views, [&](const auto& view) {
        // A view that shows no text gives nullopt, which never equals a string, so it is dropped.
        return visibleTextOf(*view) != text || visibilityOf(*view) != ViewVisibility::Visible;
    });
    return views;
}

std::shared_ptr<UIView> ViewFinder::viewWithText(const std::string& text) const {
    const auto views = viewsWithText(text);
    return views.empty() ? nullptr : views.front();
}

std::optional<CGPoint> ViewFinder::pointOfWebLinkWithText(const std::string& text) const {
    for (const auto& document : viewsOfClass<UIWebDocumentView>()) {
        const auto point = document->page().pointOfLinkWithText(text);
        // Both a link matching the text and a document that is Visible are needed.
        if (!point || visibilityOf(*document) != ViewVisibility::Visible) {
            continue;
        }
        const UIView* frame = document->superview();
        // Converted into the superview's coordinates to test whether the link lies inside its
        // bounds, that is, scrolled into sight. Converting to nullptr then gives window
        // coordinates.
        const CGPoint inFrame = frame ? document->convertPointToView(*point, frame) : *point;
        if (!frame || CGRectContainsPoint(frame->bounds(), inFrame)) {
            return document->convertPointToView(*point, nullptr);
        }
    }
    return std::nullopt;
}

std::optional<std::string> visibleTextOf(const UIView& view) {
    if (const auto* label = dynamic_cast<const UILabel*>(&view)) {
        return label->text();
    }
    if (const auto* button = dynamic_cast<const UIButton*>(&view)) {
        if (const auto title = button->attributedTitleForState(button->state())) {
            return title->string();
        }
        return button->currentTitle();
    }
    if (const auto* document = dynamic_cast<const UIWebDocumentView*>(&view)) {
        return document->visibleText();
    }
    return std::nullopt;
}
