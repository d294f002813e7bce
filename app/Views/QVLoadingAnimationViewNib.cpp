#include "app/Views/QVLoadingAnimationViewNib.h"

#include "app/Views/QVLoadingAnimationView.h"
#include "app/Views/QVNibLayout.h"

// Builds the loading indicator's nib: a clear 80×80 content view with an 80-point image view
// centred in it. The pulse is drawn into that image view's layer, which goes to a
// QVLoadingAnimationView owner when one is loading.
std::vector<std::shared_ptr<NSObject>> QVLoadingAnimationViewNib(UINibLoading& loading) {
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 80, 80)));
    content->setBackgroundColor(UIColor::clearColor());
    auto circle = loading.make<UIImageView>();
    circle->accessibilityIdentifier = "circleImageView";
    QVNibLayout(*content, {{"circle", circle}}, {}, {"H:[circle(80)]", "V:[circle(80)]"});
    QVNibPin(*content, circle, NSLayoutAttribute::CenterX);
    QVNibPin(*content, circle, NSLayoutAttribute::CenterY);
    if (const auto owner = loading.owner<QVLoadingAnimationView>()) {
        owner->circleImageView = circle;
    }
    return {content};
}
