/*
 * Lays out constrained subviews by turning constraints into linear LayoutSolver systems, one per
 * axis. An AxisSystem gives the i-th placed view an origin variable and a size variable and takes
 * in the constraints. It then adds the views' intrinsic sizes, non-negative sizes and weak keeps,
 * and solves. The result is written back into frames, or, when fitting, read from the superview's
 * own extent variable. Each constraint becomes "terms + constant" related to zero. sources_
 * mirrors the solver's constraint indices, so a conflict can be traced back to the
 * NSLayoutConstraint behind it.
 */
#include "platform/ui/ConstraintLayout.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "platform/foundation/Log.h"
#include "platform/ui/LayoutSolver.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIView.h"

namespace {

using Axis = UILayoutConstraintAxis;

// What an attribute names on its axis: the low edge, the high edge, the middle, or the extent.
enum Part { Min, Max, Center, Size };

struct AttributeRole {
    Axis axis;
    Part part;
};

// Left and Leading both map to the low edge, and Right and Trailing to the high edge.
// NotAnAttribute gives none, which makes add drop any constraint that uses it on an item.
std::optional<AttributeRole> roleOf(NSLayoutAttribute attribute) {
    using enum NSLayoutAttribute;
    switch (attribute) {
        case Left:
        case Leading:
            return AttributeRole{Axis::Horizontal, Min};
        case Right:
        case Trailing:
            return AttributeRole{Axis::Horizontal, Max};
        case CenterX:
            return AttributeRole{Axis::Horizontal, Center};
        case Width:
            return AttributeRole{Axis::Horizontal, Size};
        case Top:
            return AttributeRole{Axis::Vertical, Min};
        case Bottom:
            return AttributeRole{Axis::Vertical, Max};
        case CenterY:
            return AttributeRole{Axis::Vertical, Center};
        case Height:
            return AttributeRole{Axis::Vertical, Size};
        case NotAnAttribute:
            break;
    }
    return std::nullopt;
}

// One axis of a rectangle.
struct Span {
    CGFloat origin;
    CGFloat size;
};

Span spanOf(const CGRect& rect, Axis axis) {
    return axis == Axis::Horizontal ? Span{rect.origin.x, rect.size.width}
                                    : Span{rect.origin.y, rect.size.height};
}

// Sizes stay non-negative against everything but a required constraint.
constexpr double kSizeNotNegative = 999.99;
// What nothing else decides keeps its value: below anything a constraint can ask.
constexpr double kKeep = 0.25;
// A superview being fitted is pulled toward no size, below its subviews' own sizes.
constexpr double kFittingPull = 50;

// A linear expression over the placed views' origins and sizes on one axis (variables 2i and
// 2i + 1 for the i-th placed view).
struct Expression {
    std::vector<LayoutSolver::Term> terms;
    double constant = 0;

    // Appends other scaled by factor; terms on the same variable stay separate entries.
    void add(const Expression& other, double factor) {
        for (const auto& term : other.terms) {
            terms.push_back({term.variable, term.coefficient * factor});
        }
        constant += other.constant * factor;
    }
};

// A fixed span gives a constant: origin 10 and size 40 give 10, 50 and 30 for Min, Max and Center.
Expression partOfSpan(Span span, Part part) {
    switch (part) {
        case Min:
            return {{}, span.origin};
        case Max:
            return {{}, span.origin + span.size};
        case Center:
            return {{}, span.origin + span.size / 2};
        case Size:
            break;
    }
    return {{}, span.size};
}

// For view 3, Max is x6 + x7 and Center is x6 + 0.5·x7.
Expression partOfVariables(std::size_t index, Part part) {
    const std::size_t origin = 2 * index;
    const std::size_t size = 2 * index + 1;
    switch (part) {
        case Min:
            return {{{origin, 1}}, 0};
        case Max:
            return {{{origin, 1}, {size, 1}}, 0};
        case Center:
            return {{{origin, 1}, {size, 0.5}}, 0};
        case Size:
            break;
    }
    return {{{size, 1}}, 0};
}

LayoutSolver::Relation relationOf(NSLayoutRelation relation) {
    switch (relation) {
        case NSLayoutRelation::LessThanOrEqual:
            return LayoutSolver::Relation::LessThanOrEqual;
        case NSLayoutRelation::GreaterThanOrEqual:
            return LayoutSolver::Relation::GreaterThanOrEqual;
        case NSLayoutRelation::Equal:
            break;
    }
    return LayoutSolver::Relation::Equal;
}

class AxisSystem {
  public:
    // Fitting, the superview's extent on the axis is a variable (the last one), as small as its
    // subviews' constraints allow; otherwise it is its bounds'.
    AxisSystem(UIView& superview, const std::vector<std::shared_ptr<UIView>>& placed, Axis axis,
               bool fitting = false)
        : superview_(superview),
          placed_(placed),
          axis_(axis),
          fitting_(fitting),
          solver_(2 * placed.size() + (fitting ? 1 : 0)) {
        for (std::size_t index = 0; index < placed.size(); ++index) {
            indices_[placed[index].get()] = index;
        }
        // The extent must be at least zero, and its weak pull toward zero makes the solver pick
        // the smallest extent the subviews' constraints leave.
        if (fitting_) {
            using enum LayoutSolver::Relation;
            _addOwn({{{_extentVariable(), 1}}, 0, GreaterThanOrEqual, LayoutSolver::Required});
            _addOwn({{{_extentVariable(), 1}}, 0, Equal, kFittingPull});
        }
    }

    // A constraint is taken only if it has a first item and one of its items is a placed view;
    // constraints among fixed views alone add nothing.
    void add(const std::shared_ptr<NSLayoutConstraint>& constraint) {
        const auto first = constraint->firstItem();
        const auto second = constraint->secondItem();
        if (!first ||
            (!indices_.contains(first.get()) && !(second && indices_.contains(second.get())))) {
            return;
        }
        const auto lhs = _valueOf(first.get(), constraint->firstAttribute());
        const auto rhs = second ? _valueOf(second.get(), constraint->secondAttribute())
                                : std::optional<Expression>(Expression{});
        if (!lhs || !rhs) {
            return;
        }
        // "first = multiplier × second + constant" becomes first − multiplier × second − constant,
        // related to zero. A width equal to half a 300-point superview plus 10 gives x(2i+1) − 160
        // = 0.
        Expression expression = *lhs;
        expression.add(*rhs, -constraint->multiplier());
        expression.constant -= constraint->constant();
        // sources_ gets exactly one entry per solver constraint, in the same order, because
        // conflicts come back as solver indices.
        sources_.push_back(constraint.get());
        // Priorities above required are capped at required.
        solver_.add({expression.terms, expression.constant, relationOf(constraint->relation()),
                     std::min<double>(constraint->priority(), LayoutSolver::Required)});
    }

    // The views' own sizes, and what keeps values nothing else decides.
    void addContentAndKeeps() {
        for (std::size_t index = 0; index < placed_.size(); ++index) {
            const UIView& view = *placed_[index];
            const CGSize size = view.intrinsicContentSize();
            const CGFloat intrinsic = axis_ == Axis::Horizontal ? size.width : size.height;
            const Span current = spanOf(view.frame(), axis_);
            const std::size_t origin = 2 * index;
            const std::size_t extent = 2 * index + 1;
            using enum LayoutSolver::Relation;
            // A negative intrinsic size adds no content constraints. Otherwise size ≤ intrinsic
            // holds at the hugging priority and size ≥ intrinsic at the compression-resistance
            // priority. A view 80 wide inside stays 80 unless a stronger constraint outweighs one
            // of them.
            if (intrinsic >= 0) {
                _addOwn({{{extent, 1}},
                         -intrinsic,
                         LessThanOrEqual,
                         view.contentHuggingPriorityForAxis(axis_)});
                _addOwn({{{extent, 1}},
                         -intrinsic,
                         GreaterThanOrEqual,
                         view.contentCompressionResistancePriorityForAxis(axis_)});
            }
            _addOwn({{{extent, 1}}, 0, GreaterThanOrEqual, kSizeNotNegative});
            // These keeps pull origin and size toward the current frame, so a view with only one
            // edge constrained keeps its current size unless something stronger decides it.
            _addOwn({{{origin, 1}}, -current.origin, Equal, kKeep});
            _addOwn({{{extent, 1}}, -current.size, Equal, kKeep});
        }
    }

    // The superview's extent that fits its subviews (fitting only); logs conflicts as placing
    // does.
    CGFloat solveFitting() {
        const LayoutSolver::Solution solution = _solve();
        return std::max(0.0, solution.values[_extentVariable()]);
    }

    void solveAndPlace() {
        const LayoutSolver::Solution solution = _solve();
        for (std::size_t index = 0; index < placed_.size(); ++index) {
            UIView& view = *placed_[index];
            const CGFloat origin = solution.values[2 * index];
            // Sizes are clamped at zero when written, origins are not. Only this axis's two frame
            // fields change, so the other axis's values from an earlier pass stay.
            const CGFloat size = std::max(0.0, solution.values[2 * index + 1]);
            CGRect frame = view.frame();
            if (axis_ == Axis::Horizontal) {
                frame.origin.x = origin;
                frame.size.width = size;
            } else {
                frame.origin.y = origin;
                frame.size.height = size;
            }
            view.setFrame(frame);
        }
    }

  private:
    // Conflicts are logged before the solution is returned, so fitting and placing both report
    // them.
    LayoutSolver::Solution _solve() const {
        LayoutSolver::Solution solution = solver_.solve();
        for (const auto& conflict : solution.conflicts) {
            _report(conflict);
        }
        return solution;
    }

    // With n placed views, the superview's extent is variable 2n, just past the last size; the
    // solver only has room for it in a fitting system.
    std::size_t _extentVariable() const { return 2 * placed_.size(); }

    // Constraints the system makes for itself get a null source, so their conflicts are never
    // logged.
    void _addOwn(LayoutSolver::Constraint constraint) {
        sources_.push_back(nullptr);
        solver_.add(std::move(constraint));
    }

    // An attribute of an item in the superview's bounds coordinates (its own edges run from 0
    // to its size): a placed view's variables, a fixed frame for anything else in reach.
    std::optional<Expression> _valueOf(UIView* item, NSLayoutAttribute attribute) const {
        // An attribute on the other axis gives none, so a constraint that mixes axes is dropped in
        // both systems.
        const auto role = roleOf(attribute);
        if (!role || role->axis != axis_) {
            return std::nullopt;
        }
        if (const auto found = indices_.find(item); found != indices_.end()) {
            return partOfVariables(found->second, role->part);
        }
        // When fitting, the superview's low edge is 0 and its high edge and size are the extent
        // variable, which makes its height a result instead of an input.
        if (item == &superview_ && fitting_) {
            if (role->part == Min) {
                return Expression{};
            }
            return Expression{{{_extentVariable(), role->part == Center ? 0.5 : 1.0}}, 0};
        }
        if (item == &superview_) {
            const CGSize size = superview_.bounds().size;
            return partOfSpan({0, axis_ == Axis::Horizontal ? size.width : size.height},
                              role->part);
        }
        // A sibling that is not placed enters with its current frame as constants; any other view
        // gives none.
        if (item->superview() == &superview_) {
            return partOfSpan(spanOf(item->frame(), axis_), role->part);
        }
        return std::nullopt;
    }

    void _report(const std::vector<std::size_t>& conflict) const {
        // The last index of a conflict names the constraint given up. It is reported only if it
        // came from an NSLayoutConstraint, and its flag keeps later solves quiet about it.
        NSLayoutConstraint* broken = sources_[conflict.back()];
        if (!broken || broken->_conflictReported()) {
            return;
        }
        broken->_setConflictReported();
        std::string names;
        for (const std::size_t index : conflict) {
            // The message lists only real constraints in the conflict, skipping the system's own.
            if (const NSLayoutConstraint* constraint = sources_[index]) {
                names += "\n  " + constraint->description();
            }
        }
        LOG_ERROR("Constraints that cannot all hold:{}\nbreaking {}", names, broken->description());
    }

    UIView& superview_;
    // placed_ is a reference, so the vector passed in must outlive the system.
    const std::vector<std::shared_ptr<UIView>>& placed_;
    Axis axis_;
    bool fitting_;
    LayoutSolver solver_;
    std::unordered_map<const UIView*, std::size_t> indices_;
    // The constraint behind each of the solver's, or nullptr for the views' own.
    std::vector<NSLayoutConstraint*> sources_;
};

// Every constraint that may place a subview: those on the superview, its ancestors and its
// subviews.
std::vector<std::shared_ptr<NSLayoutConstraint>> constraintsAround(UIView& superview) {
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints;
    const auto take = [&](const UIView& view) {
        constraints.insert(constraints.end(), view.constraints().begin(), view.constraints().end());
    };
    // Walks from the superview up to the root, then adds each direct subview's constraints.
    for (const UIView* view = &superview; view; view = view->superview()) {
        take(*view);
    }
    for (const auto& subview : superview.subviews()) {
        take(*subview);
    }
    return constraints;
}

std::vector<std::shared_ptr<UIView>> constrainedSubviews(const UIView& superview) {
    std::vector<std::shared_ptr<UIView>> placed;
    for (const auto& subview : superview.subviews()) {
        // Subviews that translate their autoresizing masks keep their frames and enter other
        // constraints as fixed siblings.
        if (!subview->translatesAutoresizingMaskIntoConstraints) {
            placed.push_back(subview);
        }
    }
    return placed;
}

}  // namespace

namespace ConstraintLayout {

void placeSubviews(UIView& superview) {
    const auto placed = constrainedSubviews(superview);
    // With no constrained subviews nothing is solved and every frame stays as it is.
    if (placed.empty()) {
        return;
    }
    const auto constraints = constraintsAround(superview);
    // Each axis builds a fresh system from the same constraint list, and the horizontal frames are
    // written before the vertical system is built.
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        AxisSystem system(superview, placed, axis);
        for (const auto& constraint : constraints) {
            system.add(constraint);
        }
        system.addContentAndKeeps();
        system.solveAndPlace();
    }
}

std::optional<CGFloat> fittingHeight(UIView& superview) {
    const auto placed = constrainedSubviews(superview);
    if (placed.empty()) {
        return std::nullopt;
    }
    const auto constraints = constraintsAround(superview);
    AxisSystem across(superview, placed, Axis::Horizontal);
    // down is built here, but it reads intrinsic sizes only in addContentAndKeeps, which must stay
    // after across.solveAndPlace so heights see the new widths. Its result comes from the extent
    // variable, and no vertical frame is changed.
    AxisSystem down(superview, placed, Axis::Vertical, true);
    for (const auto& constraint : constraints) {
        across.add(constraint);
    }
    across.addContentAndKeeps();
    across.solveAndPlace();
    for (const auto& constraint : constraints) {
        down.add(constraint);
    }
    down.addContentAndKeeps();
    return down.solveFitting();
}

}  // namespace ConstraintLayout
