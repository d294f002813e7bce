#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/CGGeometry.h"

class UIView;

enum class NSLayoutAttribute {
    NotAnAttribute = 0,
    Left,
    Right,
    Top,
    Bottom,
    Leading,
    Trailing,
    Width,
    Height,
    CenterX,
    CenterY,
};

enum class NSLayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

using UILayoutPriority = float;
inline constexpr UILayoutPriority UILayoutPriorityRequired = 1000;
inline constexpr UILayoutPriority UILayoutPriorityDefaultHigh = 750;
inline constexpr UILayoutPriority UILayoutPriorityDefaultLow = 250;
// A view's content size holds by default against every constraint below required: a label
// hung from its siblings by optional spacings keeps its text's height and pushes them apart.
inline constexpr UILayoutPriority UILayoutPriorityDefaultContent = 999.5f;

enum class UILayoutConstraintAxis { Horizontal, Vertical };

// Options of the visual format; none of the alignment options are used here.
enum NSLayoutFormatOptions : unsigned { NSLayoutFormatOptionsNone = 0 };

// firstItem.firstAttribute <relation> secondItem.secondAttribute * multiplier + constant.
// Items are held weakly: the views own their constraints. Changing the constant or priority
// marks the views it places for layout; layoutIfNeeded then moves them.
class NSLayoutConstraint : public std::enable_shared_from_this<NSLayoutConstraint> {
  public:
    static std::shared_ptr<NSLayoutConstraint> constraintWithItem(
        const std::shared_ptr<UIView>& view1, NSLayoutAttribute attribute1,
        NSLayoutRelation relation, const std::shared_ptr<UIView>& view2,
        NSLayoutAttribute attribute2, CGFloat multiplier, CGFloat constant);

    // The visual format language for edges, spacing and sizes: "H:" or "V:" (horizontal when
    // absent), "|" for the superview's edges, "[name]" or "[name(predicates)]" for views,
    // "-" (standard 8 points), "-N-", "-(N)-" or "-(metric)-" between them, and predicates
    // "N", "metric", "==N", ">=N", "<=N" or "==name" with an optional "@priority". A format
    // that cannot be read, or that names a view or metric not given, is logged and answers no
    // constraints. Spacing to an edge pins the view (first item) to the superview for leading
    // and top edges, and the superview (first item) to the view for trailing and bottom edges,
    // as the platform orders them.
    static std::vector<std::shared_ptr<NSLayoutConstraint>> constraintsWithVisualFormat(
        const std::string& format, NSLayoutFormatOptions options,
        const std::map<std::string, CGFloat>& metrics,
        const std::map<std::string, std::shared_ptr<UIView>>& views);

    // Installs each on the closest common ancestor of its items, or takes it away from its view.
    static void activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& list);
    static void deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& list);

    std::shared_ptr<UIView> firstItem() const { return firstItem_.lock(); }
    std::shared_ptr<UIView> secondItem() const { return secondItem_.lock(); }
    NSLayoutAttribute firstAttribute() const { return firstAttribute_; }
    NSLayoutAttribute secondAttribute() const { return secondAttribute_; }
    NSLayoutRelation relation() const { return relation_; }
    CGFloat multiplier() const { return multiplier_; }

    CGFloat constant() const { return constant_; }
    void setConstant(CGFloat constant);
    UILayoutPriority priority() const { return priority_; }
    // Once installed, a constraint cannot change to or from required: that is logged and ignored.
    void setPriority(UILayoutPriority priority);
    // Installed on a view.
    bool isActive() const { return owningView_ != nullptr; }
    void setActive(bool active);

    std::string identifier;

    // "label 'title'.top == UIView.bottom + 8 @999", for the log.
    std::string description() const;

    // The view the constraint is installed on (it owns the constraint).
    UIView* owningView() const { return owningView_; }
    void _setOwningView(UIView* view) { owningView_ = view; }
    // A conflict is logged once per constraint given up.
    bool _conflictReported() const { return conflictReported_; }
    void _setConflictReported() { conflictReported_ = true; }

  private:
    void _markForLayout();

    std::weak_ptr<UIView> firstItem_;
    std::weak_ptr<UIView> secondItem_;
    NSLayoutAttribute firstAttribute_ = NSLayoutAttribute::NotAnAttribute;
    NSLayoutAttribute secondAttribute_ = NSLayoutAttribute::NotAnAttribute;
    NSLayoutRelation relation_ = NSLayoutRelation::Equal;
    CGFloat multiplier_ = 1;
    CGFloat constant_ = 0;
    UILayoutPriority priority_ = UILayoutPriorityRequired;
    UIView* owningView_ = nullptr;
    bool conflictReported_ = false;
};
