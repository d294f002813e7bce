/*
 * Builds a table row view around a content view that resizes with the cell. It shows or hides the
 * selected background from the selected and highlighted flags together with the selection style.
 * It keeps an optional separator line along the bottom edge, above the other subviews.
 * systemLayoutSizeFittingSize first sizes the cell to the requested width and lets the constraint
 * layout set the content's height, then lays out. It measures the height from content subviews
 * that constraints tie to the content view's bottom, using the two helpers above to find those
 * ties and any fixed height constraint.
 */
#include "platform/ui/UITableViewCell.h"

#include <algorithm>
#include <optional>

#include "platform/ui/ConstraintLayout.h"
#include "platform/ui/NSLayoutConstraint.h"

namespace {

// The distance `constraint` keeps between `view`'s bottom and `container`'s, when it ties them.
std::optional<CGFloat> bottomDistance(const NSLayoutConstraint& constraint, const UIView& view,
                                      const UIView& container) {
    // Only an active equality between two bottom edges counts; inequalities, other attributes and
    // inactive constraints give no distance.
    if (!constraint.isActive() || constraint.relation() != NSLayoutRelation::Equal ||
        constraint.firstAttribute() != NSLayoutAttribute::Bottom ||
        constraint.secondAttribute() != NSLayoutAttribute::Bottom) {
        return std::nullopt;
    }
    const auto first = constraint.firstItem();
    const auto second = constraint.secondItem();
    // view.bottom = container.bottom + c, or container.bottom = view.bottom + c.
    if (first.get() == &view && second.get() == &container) {
        // Worked example: view.bottom = container.bottom - 8 has constant -8, so the distance is
        // 8; the swapped form container.bottom = view.bottom + 8 gives 8 directly.
        return -constraint.constant();
    }
    if (first.get() == &container && second.get() == &view) {
        return constraint.constant();
    }
    // A bottom-to-bottom tie between other items, such as two siblings, does not count for this
    // view.
    return std::nullopt;
}

// The constant of the first active, equal, constant-only height constraint that the view holds on
// itself; constraints held by other views are not looked at.
std::optional<CGFloat> fixedHeight(const UIView& view) {
    for (const auto& constraint : view.constraints()) {
        if (constraint->isActive() && constraint->firstItem().get() == &view &&
            constraint->firstAttribute() == NSLayoutAttribute::Height &&
            !constraint->secondItem() && constraint->relation() == NSLayoutRelation::Equal) {
            return constraint->constant();
        }
    }
    return std::nullopt;
}

}  // namespace

// The content view starts at the cell's bounds and, through its autoresizing mask, keeps filling
// the cell as the cell's size changes.
UITableViewCell::UITableViewCell(const CGRect& frame)
    : UIView(frame), contentView_(std::make_shared<UIView>(bounds())) {
    contentView_->autoresizingMask =
        UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    addSubview(contentView_);
}

// Rows start at 320 by 44 points; style and reuse identifier are stored only after the frame
// constructor has built the content view.
UITableViewCell::UITableViewCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(CGRectMake(0, 0, 320, 44)) {
    style_ = style;
    reuseIdentifier_ = reuseIdentifier;
}

void UITableViewCell::_showSelectedBackground() {
    // Either flag keeps the background up, so deselecting a cell that is still highlighted leaves
    // it shown; the None style hides it whatever the flags say.
    backgrounds_.setSelectedShown(selectionStyle != UITableViewCellSelectionStyle::None &&
                                  (selected_ || highlighted_));
}

void UITableViewCell::setSelected(bool selected, bool /*animated*/) {
    selected_ = selected;
    _showSelectedBackground();
}

void UITableViewCell::setHighlighted(bool highlighted, bool /*animated*/) {
    highlighted_ = highlighted;
    _showSelectedBackground();
}

void UITableViewCell::_setSeparator(std::shared_ptr<UIColor> color, CGFloat thickness,
                                    UIEdgeInsets inset) {
    // A null colour detaches the line and drops it, so a later call with a colour creates a fresh
    // one.
    if (!color) {
        if (separator_) {
            separator_->removeFromSuperview();
            separator_ = nullptr;
        }
        return;
    }
    if (!separator_) {
        separator_ = std::make_shared<UITableViewCellSeparatorView>();
        // It follows the cell's bottom edge and width as the cell moves and grows.
        separator_->autoresizingMask =
            UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin;
    }
    // Worked example: a 320 by 44 cell with thickness 0.5, left inset 15 and right inset 0 gives a
    // frame at (15, 43.5) that is 305 wide; insets wider than the cell clamp the width to 0.
    const CGSize size = bounds().size;
    separator_->setFrame(
        {{inset.left, size.height - thickness},
         {std::max<CGFloat>(size.width - inset.left - inset.right, 0), thickness}});
    separator_->setBackgroundColor(std::move(color));
    // Over whatever the cell shows.
    if (separator_->superview() == this) {
        bringSubviewToFront(separator_.get());
    } else {
        addSubview(separator_);
    }
}

std::shared_ptr<UIView> UITableViewCell::_separatorView() const {
    return separator_;
}

// Both flags are cleared through the virtual setters, so subclass overrides see the reset as well.
void UITableViewCell::prepareForReuse() {
    setSelected(false, false);
    setHighlighted(false, false);
}

CGSize UITableViewCell::systemLayoutSizeFittingSize(CGSize targetSize) {
    // The width is set first so that the fitting height and the later layout both see the target
    // width; the old height stays until a fitting height is known.
    setBounds({bounds().origin, {targetSize.width, bounds().size.height}});
    // Laid out at the height the content's constraints ask for, not squeezed into the height the
    // row had before it was measured.
    if (const auto fitting = ConstraintLayout::fittingHeight(*contentView_);
        fitting && *fitting > 0) {
        // Any height the cell has outside its content view is kept on top of the fitting height,
        // so the content view ends up at that height.
        const CGFloat around = bounds().size.height - contentView_->bounds().size.height;
        setBounds({bounds().origin, {targetSize.width, *fitting + around}});
    }
    // Frames are read below, so layout has to run after the bounds change.
    layoutIfNeeded();
    const UIView& content = *contentView_;
    std::optional<CGFloat> needed;
    for (const auto& subview : content.subviews()) {
        std::optional<CGFloat> distance;
        // A bottom tie may be held by the content view or by the subview itself; the first one
        // found wins, and later constraints are not consulted.
        for (const UIView* holder : std::initializer_list<const UIView*>{&content, subview.get()}) {
            for (const auto& constraint : holder->constraints()) {
                distance = distance ? distance : bottomDistance(*constraint, *subview, content);
            }
        }
        if (!distance) {
            continue;
        }
        const CGRect frame = subview->frame();
        // A fixed height constraint wins over sizeThatFits, which is asked at the laid-out width
        // with zero height.
        const CGFloat height =
            fixedHeight(*subview).value_or(subview->sizeThatFits({frame.size.width, 0}).height);
        // Worked example: a subview at y 10 and 20 high, held 8 above the bottom, needs 38; the
        // largest need over all tied subviews wins.
        needed = std::max(needed.value_or(0), frame.origin.y + height + *distance);
    }
    if (!needed) {
        // With no subview tied to the bottom, the cell's own sizeThatFits at the target width
        // decides the height.
        return {targetSize.width, sizeThatFits({targetSize.width, 0}).height};
    }
    // The content view fills the cell.
    return {targetSize.width, *needed + bounds().size.height - content.bounds().size.height};
}
