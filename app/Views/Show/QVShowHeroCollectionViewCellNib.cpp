/*
 * Builds the show hero cell's view tree in code. It sizes the cell from the screen width and
 * creates the image, the details panel (name, scrolling synopsis, fade shader), the play strip and
 * the divider. It lays them out with visual-format strings whose arrangement differs between pad
 * and phone. It then stores each view, and the constraints the cell changes later, in the cell's
 * outlets. The cell's awakeFromNib and didFinishLayingOutCell adjust the leading, trailing,
 * scroll-height, scroll-bottom and panel-height constraints made here.
 */
#include "app/Views/Show/QVShowHeroCollectionViewCellNib.h"

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "app/Views/Show/QVShowHeroCollectionViewCell.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

namespace {

constexpr CGFloat kPlayStripHeight = 60;

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVShowHeroCollectionViewCellNib(UINibLoading& loading) {
    const bool pad = isPad();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    // The cell starts as wide as the screen and 60 taller than that, e.g. 375 × 435 on a 375-wide
    // screen.
    auto cell = loading.make<QVShowHeroCollectionViewCell>(CGRectMake(0, 0, width, width + 60));
    cell->accessibilityIdentifier = "showHero";
    cell->setClipsToBounds(true);
    auto image = loading.make<QVPlaceHolderImageView>();
    image->accessibilityIdentifier = "showHero.image";
    image->contentMode = UIViewContentMode::ScaleAspectFill;
    image->setClipsToBounds(true);
    auto panel = loading.make<UIView>();
    auto name = loading.make<UILabel>();
    name->accessibilityIdentifier = "showHero.name";
    auto scroll = loading.make<UIScrollView>();
    scroll->showsVerticalScrollIndicator = false;
    auto synopsis = loading.make<UILabel>();
    synopsis->numberOfLines = 0;
    // The synopsis sits inside the scroll view, so text taller than the room it is given can
    // scroll.
    scroll->addSubview(synopsis);
    auto shader = loading.make<UIImageView>();
    shader->setImage(UIImage::imageNamed("img_text_fade"));
    shader->contentMode = UIViewContentMode::ScaleToFill;
    auto playStrip = loading.make<UIView>();
    auto play = loading.make<UIButton>();
    play->accessibilityIdentifier = "watchLatestEpisodeButton";
    auto divider = loading.make<UIView>();
    auto& content = *cell->contentView();
    // Each piece is tied to the cell's own edges, so that one layout pass places them all.
    const std::map<std::string, CGFloat> metrics = {{"stripHeight", kPlayStripHeight},
                                                    {"aboveStrip", kPlayStripHeight + 2},
                                                    {"panelWidth", width * 0.42}};
    if (pad) {
        // The details and the play strip sit at the right, clear of the title that the artwork
        // prints at its left.
        QVNibLayout(
            content,
            {{"image", image}, {"panel", panel}, {"strip", playStrip}, {"divider", divider}},
            metrics,
            {"H:|[image]|", "V:|[image]|", "H:[panel(panelWidth)]|", "H:[strip(panelWidth)]|",
             "V:[panel]-(aboveStrip)-|", "V:[strip(stripHeight)]-(2)-|", "V:[divider(2)]|",
             "H:|[divider]|"});
    } else {
        // On phones the image ends above the strip and divider. The full-width panel shares the
        // image's bottom edge, so it overlays the art's lower part.
        QVNibLayout(
            content,
            {{"image", image}, {"panel", panel}, {"strip", playStrip}, {"divider", divider}},
            metrics,
            {"H:|[image]|", "H:|[panel]|", "H:|[strip]|", "H:|[divider]|",
             "V:|[image]-(aboveStrip)-|", "V:[strip(stripHeight)]-(2)-|", "V:[divider(2)]|",
             "V:[panel]-(aboveStrip)-|"});
    }
    // The button is 44 tall with 8 above it, which leaves 8 below inside the 60-point strip.
    QVNibLayout(*playStrip, {{"play", play}}, {{"buttonHeight", kPlayStripHeight - 16}},
                {"V:|-(8)-[play(buttonHeight)]"});
    // The scroll view starts 50 from the panel top, under the 12 + 30 of the name and 8 of
    // spacing. The 40-point shader is pinned to the scroll view's bottom below.
    QVNibLayout(*panel, {{"name", name}, {"scroll", scroll}, {"shader", shader}},
                {{"room", QVShowHeroCollectionViewCell::kPanelNameRoom}},
                {"V:|-(12)-[name(30)]", "V:|-(room)-[scroll]", "V:[shader(40)]", "H:|[shader]|"});
    const auto leading =
        QVNibRelation(name, NSLayoutAttribute::Leading, panel, NSLayoutAttribute::Leading, 0);
    // Written as panel-to-name so that a positive constant insets the name from the right,
    // matching the leading inset's sign.
    const auto trailing =
        QVNibRelation(panel, NSLayoutAttribute::Trailing, name, NSLayoutAttribute::Trailing, 0);
    // A fixed height with no second item, starting at 0; didFinishLayingOutCell raises it to fit
    // the synopsis.
    const auto scrollHeight = NSLayoutConstraint::constraintWithItem(
        scroll, NSLayoutAttribute::Height, NSLayoutRelation::Equal, nullptr,
        NSLayoutAttribute::NotAnAttribute, 1, 0);
    const auto scrollBottom =
        QVNibRelation(panel, NSLayoutAttribute::Bottom, scroll, NSLayoutAttribute::Bottom, 0);
    // The panel starts at kPanelNameRoom, enough for the name alone; didFinishLayingOutCell adds
    // the scroll height and its spacing.
    const auto panelHeight = NSLayoutConstraint::constraintWithItem(
        panel, NSLayoutAttribute::Height, NSLayoutRelation::Equal, nullptr,
        NSLayoutAttribute::NotAnAttribute, 1, QVShowHeroCollectionViewCell::kPanelNameRoom);
    panel->addConstraints(
        {leading, trailing, scrollHeight, scrollBottom, panelHeight,
         QVNibRelation(scroll, NSLayoutAttribute::Leading, name, NSLayoutAttribute::Leading, 0),
         QVNibRelation(scroll, NSLayoutAttribute::Trailing, name, NSLayoutAttribute::Trailing, 0),
         QVNibRelation(shader, NSLayoutAttribute::Bottom, scroll, NSLayoutAttribute::Bottom, 0)});
    const CGFloat indent = QVStyleHelper::showTitlesIndent();
    // The button is inset by the show titles indent on both sides, the same indent that
    // awakeFromNib gives the name.
    playStrip->addConstraints({QVNibRelation(play, NSLayoutAttribute::Leading, playStrip,
                                             NSLayoutAttribute::Leading, indent),
                               QVNibRelation(playStrip, NSLayoutAttribute::Trailing, play,
                                             NSLayoutAttribute::Trailing, indent)});
    // The outlets are weak pointers, so the cell does not own these views or constraints through
    // them.
    cell->imageView = image;
    cell->showDetailsContainer = panel;
    cell->showNameLabel = name;
    cell->showSynopsisLabel = synopsis;
    cell->playShowView = playStrip;
    cell->playShowButton = play;
    cell->dividerView = divider;
    cell->scrollView = scroll;
    cell->shaderImageView = shader;
    cell->titleLeadingConstraint = leading;
    cell->titleTrailingConstraint = trailing;
    cell->scrollViewHeightConstraint = scrollHeight;
    cell->scrollViewBottomConstraint = scrollBottom;
    cell->showDetailsHeightConstraint = panelHeight;
    return {cell};
}
