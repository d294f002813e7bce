/*
 * Builds the loading bar's view tree: a 320 by 4 clear content view that clips, holding four black
 * bands, each as tall as the bar. The outer bands are pinned to the left and right edges, and the
 * inner bands are added later so they lie over them. Band widths come from separate constraints.
 * The outer left band wants a quarter of the bar at low priority but is held at zero by a higher
 * one, and the right band copies the left. When the owner is a QVLoadingBarView, its outlets get
 * the bands and the width constraints, so its code can change them later.
 */
#include "app/Views/QVLoadingBarViewNib.h"

#include "app/Views/QVLoadingBarView.h"
#include "app/Views/QVNibLayout.h"

std::vector<std::shared_ptr<NSObject>> QVLoadingBarViewNib(UINibLoading& loading) {
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 4)));
    content->setBackgroundColor(UIColor::clearColor());
    // Clipping keeps any band that grows past the bar's edges from drawing outside it, such as a
    // 160-point inner band on a narrower bar.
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
    const auto outerWidth =
        QVNibRelation(outerLeft, NSLayoutAttribute::Width, content, NSLayoutAttribute::Width, 0,
                      NSLayoutRelation::Equal, 0.25);
    // While both are active, the zero width at 750 beats the quarter width at 250, so the left
    // band stays hidden. Once outerWidthZero is removed or lowered below 250, the band takes a
    // quarter of the bar: 80 of the nib's 320 points.
    outerWidth->setPriority(UILayoutPriorityDefaultLow);
    const auto outerWidthZero = QVNibSize(outerLeft, NSLayoutAttribute::Width, 0);
    outerWidthZero->setPriority(UILayoutPriorityDefaultHigh);
    // Each inner band starts at 160 points, half of the 320-point bar, so at this width the two
    // meet in the middle. Both constraints go to the owner, which can change their constants.
    const auto innerLeftWidth = QVNibSize(innerLeft, NSLayoutAttribute::Width, 160);
    const auto innerRightWidth = QVNibSize(innerRight, NSLayoutAttribute::Width, 160);
    // The right band mirrors the left one; low, so that only the right band follows.
    const auto mirrored = QVNibRelation(outerRight, NSLayoutAttribute::Width, outerLeft,
                                        NSLayoutAttribute::Width, 0, NSLayoutRelation::Equal, 1);
    mirrored->setPriority(200);
    content->addConstraints(
        {outerWidth, outerWidthZero, mirrored, innerLeftWidth, innerRightWidth});
    // Without a QVLoadingBarView owner, the bands are still built and constrained, but no outlet
    // is set.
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
