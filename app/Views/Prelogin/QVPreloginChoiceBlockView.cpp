/*
 * Stacks parts from the block's top. Each part is pinned to the side margins at a fixed height and
 * below the previous part, and its space constraint is kept so its constant can be changed later.
 * intrinsicContentSize adds those constants to the parts' heights, so the block's height follows
 * any such change.
 */
#include "app/Views/Prelogin/QVPreloginChoiceBlockView.h"

#include "app/Views/QVNibLayout.h"

void QVPreloginChoiceBlockView::stack(const std::shared_ptr<UIView>& part, CGFloat height,
                                      CGFloat spaceAbove) {
    QVNibLayout(*this, {{"part", part}}, {{"side", sideMargin}, {"height", height}},
                {"H:|-(side)-[part]-(side)-|", "V:[part(height)]"});
    // The first part has no part above, so it hangs from the block's top.
    const auto above = lastPart_.lock();
    spaces_.push_back(
        QVNibConstraint(*this, part, NSLayoutAttribute::Top, above ? above : sharedAs<UIView>(),
                        above ? NSLayoutAttribute::Bottom : NSLayoutAttribute::Top, spaceAbove));
    heights_ += height;
    lastPart_ = part;
}

void QVPreloginChoiceBlockView::finishStack(CGFloat bottomSpace) {
    // The block's height is its superview's to give (from the intrinsic height): the space under
    // the last part gives way when it gives another.
    const auto self = sharedAs<UIView>();
    spaces_.push_back(QVNibConstraint(*this, self, NSLayoutAttribute::Bottom, lastPart_.lock(),
                                      NSLayoutAttribute::Bottom, bottomSpace,
                                      UILayoutPriorityDefaultHigh));
}

// Example: parts of 44 and 48 after spaces of 20 and 12, with a bottom space of 16, give 92 + 48 =
// 140. Width is left to the superview.
CGSize QVPreloginChoiceBlockView::intrinsicContentSize() const {
    CGFloat height = heights_;
    for (const auto& constraint : spaces_) {
        height += constraint->constant();
    }
    return {UIViewNoIntrinsicMetric, height};
}
