#include "platform/ui/ConstraintLayout.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIView.h"

namespace {

enum Part { Min, Max, Center, Size };
enum Axis { Horizontal, Vertical };

struct AttributeRole {
    Axis axis;
    Part part;
};

std::optional<AttributeRole> roleOf(NSLayoutAttribute attribute) {
    using enum NSLayoutAttribute;
    switch (attribute) {
        case Left:
        case Leading:
            return AttributeRole{Horizontal, Min};
        case Right:
        case Trailing:
            return AttributeRole{Horizontal, Max};
        case CenterX:
            return AttributeRole{Horizontal, Center};
        case Width:
            return AttributeRole{Horizontal, Size};
        case Top:
            return AttributeRole{Vertical, Min};
        case Bottom:
            return AttributeRole{Vertical, Max};
        case CenterY:
            return AttributeRole{Vertical, Center};
        case Height:
            return AttributeRole{Vertical, Size};
        case NotAnAttribute:
            break;
    }
    return std::nullopt;
}

// One axis of a rectangle.
struct Span {
    CGFloat origin;
    CGFloat size;

    CGFloat valueOf(Part part) const {
        switch (part) {
            case Min:
                return origin;
            case Max:
                return origin + size;
            case Center:
                return origin + size / 2;
            case Size:
                break;
        }
        return size;
    }
};

Span spanOf(const CGRect& rect, Axis axis) {
    return axis == Horizontal ? Span{rect.origin.x, rect.size.width}
                              : Span{rect.origin.y, rect.size.height};
}

// A requirement on one part of the placed view: part <relation> value.
struct Requirement {
    Part part;
    NSLayoutRelation relation;
    CGFloat value;
    UILayoutPriority priority;
};

NSLayoutRelation flipped(NSLayoutRelation relation) {
    return static_cast<NSLayoutRelation>(-static_cast<int>(relation));
}

class SubviewPlacer {
  public:
    SubviewPlacer(UIView& superview, std::vector<std::shared_ptr<NSLayoutConstraint>> constraints)
        : superview_(superview), constraints_(std::move(constraints)) {}

    void place(UIView& view) {
        for (Axis axis : {Horizontal, Vertical}) {
            const auto requirements = _requirementsFor(view, axis);
            if (requirements.empty()) {
                continue;
            }
            const CGFloat intrinsic = axis == Horizontal ? view.intrinsicContentSize().width
                                                         : view.intrinsicContentSize().height;
            const Span span = _solve(spanOf(view.frame(), axis), intrinsic, requirements);
            CGRect frame = view.frame();
            if (axis == Horizontal) {
                frame.origin.x = span.origin;
                frame.size.width = span.size;
            } else {
                frame.origin.y = span.origin;
                frame.size.height = span.size;
            }
            view.setFrame(frame);
        }
    }

  private:
    // A view's part in the superview's bounds coordinates (the superview's own edges run from
    // 0 to its size).
    std::optional<CGFloat> _valueOf(const std::shared_ptr<UIView>& item,
                                    NSLayoutAttribute attribute, Axis axis) const {
        if (!item) {
            return 0;
        }
        const auto role = roleOf(attribute);
        if (!role || role->axis != axis) {
            return std::nullopt;
        }
        if (item.get() == &superview_) {
            const CGSize size = superview_.bounds().size;
            return Span{0, axis == Horizontal ? size.width : size.height}.valueOf(role->part);
        }
        if (item->superview() != &superview_) {
            return std::nullopt;
        }
        return spanOf(item->frame(), axis).valueOf(role->part);
    }

    std::vector<Requirement> _requirementsFor(const UIView& view, Axis axis) const {
        std::vector<Requirement> requirements;
        for (const auto& constraint : constraints_) {
            const auto first = constraint->firstItem();
            const auto second = constraint->secondItem();
            if (first.get() == &view && second.get() != &view) {
                const auto role = roleOf(constraint->firstAttribute());
                const auto other = _valueOf(second, constraint->secondAttribute(), axis);
                if (role && role->axis == axis && other) {
                    requirements.push_back(
                        {role->part, constraint->relation(),
                         constraint->multiplier() * *other + constraint->constant(),
                         constraint->priority()});
                }
            } else if (second.get() == &view && first.get() != &view &&
                       constraint->multiplier() != 0) {
                const auto role = roleOf(constraint->secondAttribute());
                const auto other = _valueOf(first, constraint->firstAttribute(), axis);
                if (role && role->axis == axis && other) {
                    const NSLayoutRelation relation = constraint->multiplier() > 0
                                                          ? flipped(constraint->relation())
                                                          : constraint->relation();
                    requirements.push_back(
                        {role->part, relation,
                         (*other - constraint->constant()) / constraint->multiplier(),
                         constraint->priority()});
                }
            }
        }
        return requirements;
    }

    static Span _solve(Span current, CGFloat intrinsic, const std::vector<Requirement>& all) {
        std::array<std::optional<Requirement>, 4> equal;
        for (const Requirement& requirement : all) {
            auto& best = equal[requirement.part];
            if (requirement.relation == NSLayoutRelation::Equal &&
                (!best || requirement.priority > best->priority)) {
                best = requirement;
            }
        }
        const auto& min = equal[Min];
        const auto& max = equal[Max];
        const auto& center = equal[Center];
        const auto& size = equal[Size];
        Span span = current;
        const bool edgesOutrankSize =
            min && max && (!size || std::min(min->priority, max->priority) > size->priority);
        if (edgesOutrankSize) {
            span.size = max->value - min->value;
        } else if (size) {
            span.size = size->value;
        } else if (min && center) {
            span.size = 2 * (center->value - min->value);
        } else if (max && center) {
            span.size = 2 * (max->value - center->value);
        } else if (intrinsic >= 0) {
            span.size = intrinsic;
        }
        span.size = std::max(span.size, 0.0);
        if (min && (!max || min->priority >= max->priority)) {
            span.origin = min->value;
        } else if (max) {
            span.origin = max->value - span.size;
        } else if (center) {
            span.origin = center->value - span.size / 2;
        }
        for (const Requirement& requirement : all) {
            if (requirement.relation == NSLayoutRelation::Equal) {
                continue;
            }
            const CGFloat value = span.valueOf(requirement.part);
            const bool tooSmall = requirement.relation == NSLayoutRelation::GreaterThanOrEqual &&
                                  value < requirement.value;
            const bool tooLarge = requirement.relation == NSLayoutRelation::LessThanOrEqual &&
                                  value > requirement.value;
            if (!tooSmall && !tooLarge) {
                continue;
            }
            switch (requirement.part) {
                case Min:
                    span.origin = requirement.value;
                    break;
                case Max:
                    span.origin = requirement.value - span.size;
                    break;
                case Center:
                    span.origin = requirement.value - span.size / 2;
                    break;
                case Size:
                    span.size = std::max(requirement.value, 0.0);
                    break;
            }
        }
        return span;
    }

    UIView& superview_;
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_;
};

// Every constraint that may place a subview: those on the superview, its ancestors and its
// subviews.
std::vector<std::shared_ptr<NSLayoutConstraint>> constraintsAround(UIView& superview) {
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints;
    const auto take = [&](const UIView& view) {
        constraints.insert(constraints.end(), view.constraints().begin(), view.constraints().end());
    };
    for (const UIView* view = &superview; view; view = view->superview()) {
        take(*view);
    }
    for (const auto& subview : superview.subviews()) {
        take(*subview);
    }
    return constraints;
}

}  // namespace

namespace ConstraintLayout {

void placeSubviews(UIView& superview) {
    std::vector<std::shared_ptr<UIView>> placed;
    for (const auto& subview : superview.subviews()) {
        if (!subview->translatesAutoresizingMaskIntoConstraints) {
            placed.push_back(subview);
        }
    }
    if (placed.empty()) {
        return;
    }
    SubviewPlacer placer(superview, constraintsAround(superview));
    // A view placed against a sibling that comes later moves again in the next pass, so a chain
    // of siblings settles one link a pass, in whatever order they were added; a pass that moves
    // nothing ends it.
    for (std::size_t pass = 0; pass <= placed.size(); ++pass) {
        bool moved = false;
        for (const auto& subview : placed) {
            const CGRect before = subview->frame();
            placer.place(*subview);
            moved = moved || subview->frame() != before;
        }
        if (!moved) {
            break;
        }
    }
}

}  // namespace ConstraintLayout
