/*
 * Adds the overlay to a superview and pins it with visual-format constraints: full width, and from
 * the top spacing down to the bottom.
 */
#include "app/Views/QVContentStatusView.h"

#include <map>
#include <string>

#include "platform/ui/NSLayoutConstraint.h"

void QVContentStatusView::_placeInSuperview(UIView& superview, CGFloat topSpacing) {
    // A shared pointer to the view itself is needed for addSubview and for the constraint views
    // map.
    const auto self = sharedAs<QVContentStatusView>();
    superview.addSubview(self);
    // This is off so the autoresizing mask adds no constraints that clash with the pins below.
    translatesAutoresizingMaskIntoConstraints = false;
    // Clipping keeps the overlay's content out of the header space above it.
    setClipsToBounds(true);
    headerHeight = topSpacing;
    const std::map<std::string, CGFloat> metrics = {{"headerHeight", topSpacing}};
    const std::map<std::string, std::shared_ptr<UIView>> views = {{"view", self}};
    superview.addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
        "H:|[view]|", NSLayoutFormatOptionsNone, metrics, views));
    superview.addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
        "V:|-(headerHeight)-[view]|", NSLayoutFormatOptionsNone, metrics, views));
}
