/*
 * Embeds a child with a frame and an autoresizing mask, not constraints, in containment order: add
 * the child, add its view, then notify it.
 */
#include "app/Controllers/Base/QVContainment.h"

void QVEmbedFillingChild(UIViewController& parent, const std::shared_ptr<UIViewController>& child) {
    parent.addChildViewController(child);
    const auto& childView = child->view();
    // The frame starts at the parent's current bounds; the mask keeps it matching as the parent
    // resizes.
    childView->setFrame(parent.view()->bounds());
    childView->autoresizingMask =
        UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    parent.view()->addSubview(childView);
    child->didMoveToParentViewController(&parent);
}
