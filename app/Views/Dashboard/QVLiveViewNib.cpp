/*
 * Builds the live banner's content: a 320 by 72 view with two labels inset 16 points on each side,
 * a 20-point live-now line above the centre and a 24-point title below it, then connects both
 * labels to the owning banner.
 */
#include "app/Views/Dashboard/QVLiveViewNib.h"

#include "app/Views/Dashboard/QVLiveView.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVLiveViewNib(UINibLoading& loading) {
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 72)));
    auto liveNow = loading.make<UILabel>();
    liveNow->accessibilityIdentifier = "liveView.liveNow";
    auto title = loading.make<UILabel>();
    title->accessibilityIdentifier = "liveView.title";
    QVNibLayout(*content, {{"liveNow", liveNow}, {"title", title}}, {{"indent", 16}},
                {"H:|-(indent)-[liveNow]-(indent)-|", "H:|-(indent)-[title]-(indent)-|",
                 "V:[liveNow(20)]", "V:[title(24)]"});
    // These are offsets from the content's vertical centre. At 72 points high, the live-now line
    // spans 14 to 34 and the title spans 35 to 59, one point apart.
    QVNibPin(*content, liveNow, NSLayoutAttribute::CenterY, -12);
    QVNibPin(*content, title, NSLayoutAttribute::CenterY, 11);
    // When loaded without a QVLiveView owner, the labels are laid out but not connected.
    if (const auto owner = loading.owner<QVLiveView>()) {
        owner->liveNowLabel = liveNow;
        owner->liveShowTitleLabel = title;
    }
    return {content};
}
