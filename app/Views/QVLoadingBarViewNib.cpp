#include "app/Views/QVLoadingBarViewNib.h"

#include "app/Views/QVLoadingBarView.h"
#include "app/Views/QVNibLayout.h"

namespace {

std::shared_ptr<NSLayoutConstraint> widthOf(const std::shared_ptr<UIView>& view,
                                            const std::shared_ptr<UIView>& other,
                                            CGFloat multiplier, CGFloat constant) {
    return NSLayoutConstraint::constraintWithItem(
        view, NSLayoutAttribute::Width, NSLayoutRelation::Equal, other,
        other ? NSLayoutAttribute::Width : NSLayoutAttribute::NotAnAttribute, multiplier, constant);
}

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVLoadingBarViewNib(UINibLoading& loading) {
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 4)));
    content->setBackgroundColor(UIColor::clearColor());
    content->setClipsToBounds(true);
    auto outerLeft = loading.make<UIView>();
    auto outerRight = loading.make<UIView>();
    auto innerLeft = loading.make<UIView>();
    auto innerRight = loading.make<UIView>();
    for (const auto& band : {outerLeft, outerRight, innerLeft, innerRight}) {
        band->setBackgroundColor(UIColor::blackColor());
    }
    // Added in this order, so the inner bands lie over the outer ones.
    QVNibLayout(*content, {{"outerLeft", outerLeft}, {"outerRight", outerRight}}, {},
                {"H:|[outerLeft]", "H:[outerRight]|", "V:|[outerLeft]|", "V:|[outerRight]|"});
    QVNibLayout(*content, {{"innerLeft", innerLeft}, {"innerRight", innerRight}}, {},
                {"H:|[innerLeft]", "H:[innerRight]|", "V:|[innerLeft]|", "V:|[innerRight]|"});
    const auto outerWidth = widthOf(outerLeft, content, 0.25, 0);
    outerWidth->setPriority(UILayoutPriorityDefaultLow);
    const auto outerWidthZero = widthOf(outerLeft, nullptr, 1, 0);
    outerWidthZero->setPriority(UILayoutPriorityDefaultHigh);
    const auto innerLeftWidth = widthOf(innerLeft, nullptr, 1, 160);
    const auto innerRightWidth = widthOf(innerRight, nullptr, 1, 160);
    // The right band mirrors the left one; low, so that only the right band follows.
    const auto mirrored = widthOf(outerRight, outerLeft, 1, 0);
    mirrored->setPriority(200);
    content->addConstraints(
        {outerWidth, outerWidthZero, mirrored, innerLeftWidth, innerRightWidth});
    if (const auto owner = loading.owner<QVLoadingBarView>()) {
        owner->outerLeftView = outerLeft;
        owner->outerRightView = outerRight;
        owner->innerLeftView = innerLeft;
        owner->innerRightView = innerRight;
        owner->innerLeftConstraint = innerLeftWidth;
        owner->innerRightConstraint = innerRightWidth;
        owner->outerWidthConstraint = outerWidth;
        owner->outerWidthZeroConstraint = outerWidthZero;
    }
    return {content};
}
