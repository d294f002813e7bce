/*
 * Builds an episode tile's view tree in code for a phone variant and a pad variant, and connects
 * its pieces to the QVEpisodeView that owns the load. Both factories run one builder, and the
 * variants differ only in where the play button and the progress bar go. The result is a single
 * 160 by 90 content view holding the image over a background, a watched overlay, a title band
 * along the top, the play button and a two-level progress bar. Every piece is tied to the content
 * view or to its own parent, so one layout pass places it.
 */
#include "app/Views/Show/QVEpisodeViewNib.h"

#include "app/Views/QVNibLayout.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "app/Views/Show/QVEpisodeView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr CGFloat kButtonSide = 44;
constexpr CGFloat kBarHeight = 4;

// The views both variants share, connected to the owner; answers the content view.
std::shared_ptr<UIView> buildEpisodeView(UINibLoading& loading, bool pad) {
    // Clipping keeps the aspect-filled image and the layers over it inside the tile's bounds.
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 160, 90)));
    content->setClipsToBounds(true);
    auto background = loading.make<UIView>();
    auto image = loading.make<QVPlaceHolderImageView>();
    image->accessibilityIdentifier = "episodeView.image";
    image->contentMode = UIViewContentMode::ScaleAspectFill;
    image->setClipsToBounds(true);
    auto overlay = loading.make<UIView>();
    auto button = loading.make<UIButton>();
    button->accessibilityIdentifier = "episodeView.play";
    // The button only shows the play state; with interaction off it takes no touches.
    button->userInteractionEnabled = false;
    auto progress = loading.make<UIView>();
    auto outer = loading.make<UIView>();
    auto inner = loading.make<UIView>();
    auto band = loading.make<UIView>();
    auto title = loading.make<UILabel>();
    QVNibLayout(
        *content,
        {{"background", background},
         {"image", image},
         {"overlay", overlay},
         {"band", band},
         {"button", button},
         {"progress", progress}},
        {{"side", kButtonSide}, {"bar", kBarHeight}},
        {"H:|[background]|", "V:|[background]|", "H:|[image]|", "V:|[image]|", "H:|[overlay]|",
         "V:|[overlay]|", "H:|[band]|", "V:|[band(24)]", "H:[button(side)]", "V:[button(side)]"});
    // The title band runs along the top and the play state and the bar along the bottom, clear
    // of the title that the artwork prints at its bottom left; each is tied to the tile's own
    // edges so one layout pass places it.
    if (pad) {
        QVNibPin(*content, button, NSLayoutAttribute::CenterX);
        QVNibPin(*content, button, NSLayoutAttribute::CenterY);
        QVNibLayout(*content, {{"progress", progress}}, {{"bar", kBarHeight}},
                    {"H:|[progress]|", "V:[progress(bar)]|"});
    } else {
        // Phones: the button sits 3 pt in from the right and bottom edges. The bar starts 3 pt
        // from the left and stops 47 pt (the 44 pt button plus a 3 pt gap) short of the right, 23
        // pt above the bottom. In a 160 pt tile the bar is 110 pt wide and level with the button's
        // middle, 25 pt up.
        QVNibLayout(*content, {{"progress", progress}, {"button", button}},
                    {{"bar", kBarHeight}, {"beside", kButtonSide + 3}, {"barBottom", 23}},
                    {"H:|-(3)-[progress]-(beside)-|", "H:[button]-(3)-|", "V:[button]-(3)-|",
                     "V:[progress(bar)]-(barBottom)-|"});
    }
    // Over the image, from the bottom up: the watched overlay, the bar, the title band and the
    // play state.
    for (const UIView* view : std::initializer_list<const UIView*>{overlay.get(), progress.get(),
                                                                   band.get(), button.get()}) {
        // Each call moves its view to the top of the stack, so after the loop the button is
        // uppermost.
        content->bringSubviewToFront(view);
    }
    QVNibLayout(*progress, {{"outer", outer}}, {}, {"H:|[outer]|", "V:|[outer]|"});
    // The inner bar is pinned only at its leading edge; its trailing edge comes from the
    // constraint built below.
    QVNibLayout(*outer, {{"inner", inner}}, {}, {"H:|[inner]", "V:|[inner]|"});
    // Reads outer.trailing = inner.trailing + constant, so the filled width is the outer width
    // less the constant: 0 fills the bar, and a 110 pt bar with constant 82.5 shows a quarter.
    const auto trailing = NSLayoutConstraint::constraintWithItem(outer, NSLayoutAttribute::Trailing,
                                                                 NSLayoutRelation::Equal, inner,
                                                                 NSLayoutAttribute::Trailing, 1, 0);
    outer->addConstraint(trailing);
    QVNibLayout(*band, {{"title", title}}, {}, {"H:|-(8)-[title]-(8)-|", "V:|-(3)-[title]-(3)-|"});
    // When the load has no QVEpisodeView owner, the views are still built but no outlet is set.
    if (const auto owner = loading.owner<QVEpisodeView>()) {
        owner->episodeImageView = image;
        owner->episodeImageBackgroundView = background;
        owner->playEpisodeButton = button;
        owner->watchedEpisodeProgressContainerView = progress;
        owner->watchedEpisodeProgressOuterView = outer;
        owner->watchedEpisodeProgressInnerView = inner;
        owner->watchedProgressInnerViewTrailingConstraint = trailing;
        owner->titleContainerView = band;
        owner->showTitleLabel = title;
        owner->episodeOverlayView = overlay;
    }
    return content;
}

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVEpisodeViewNib(UINibLoading& loading) {
    // Each factory answers a one-element list: the tile's content view.
    return {buildEpisodeView(loading, false)};
}

std::vector<std::shared_ptr<NSObject>> QVEpisodeViewPadNib(UINibLoading& loading) {
    return {buildEpisodeView(loading, true)};
}
