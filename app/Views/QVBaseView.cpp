/*
 * Gives a view its default nib name and embeds that nib at most once.
 */
#include "app/Views/QVBaseView.h"

#include "platform/foundation/NSStringFromClass.h"

std::string QVBaseView::nibName() const {
    return NSStringFromClass(*this);
}

void QVBaseView::_commonInit() {
    // A repeated call returns here, so a second copy of the nib is never embedded.
    if (hasBeenInitialised_) {
        return;
    }
    std::string name = nibName();
    // When an overridden nibName names no existing nib, the class-named nib is used instead.
    if (!UINib::nibExists(name)) {
        name = NSStringFromClass(*this);
    }
    _embedNibNamed(name);
    hasBeenInitialised_ = true;
}

void QVBaseView::_embedNibNamed(const std::string& name) {
    // The nib's loader logs a missing nib; the view then stays empty.
    const auto loaded = UINib::loadNibNamed(name, sharedAs<QVBaseView>());
    if (loaded.topLevelObjects.empty()) {
        return;
    }
    // Only the first top-level object is used, and only when it is a view.
    const auto content = std::dynamic_pointer_cast<UIView>(loaded.topLevelObjects.front());
    if (!content) {
        return;
    }
    addSubview(content);
    // The content takes the view's bounds as they are at this moment.
    content->setFrame(CGRectMake(0, 0, bounds().size.width, bounds().size.height));
    didEmbedView(*content);
}
