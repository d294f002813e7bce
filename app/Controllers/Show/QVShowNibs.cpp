/*
 * Builds the show page and its two sheets in code, as a nib would. Each function makes its views
 * through the loading context, lays them out with visual-format strings and explicit constraints,
 * and returns only the root view. When the loading has an owner, it also hands that owner weak
 * references to the views and constraints and wires the button taps to the owner's methods. The
 * two sheets share a synopsis area from makeSheetText and a foot of divider and two buttons from
 * addButtonsAtFoot. Their controllers later rewrite the area's height and ceiling constants to fit
 * the text.
 */
#include "app/Controllers/Show/QVShowNibs.h"

#include "app/Controllers/Show/QVEpisodeMoreInfoViewController.h"
#include "app/Controllers/Show/QVShowSynopsisViewController.h"
#include "app/Controllers/Show/QVShowViewController.h"
#include "app/Views/QVNibLayout.h"
#include "app/Views/QVRefreshingView.h"
#include "app/Views/Sections/QVCellAnimationCellectionViewFlowLayout.h"
#include "app/Views/Show/QVEpisodeView.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

namespace {

// Height of the show page's header bar, used as its only vertical size in "V:[header(height)]".
constexpr CGFloat kHeaderHeight = 64;
// Side of each square header button and the title's height, so the row lines up 6 points above the
// header's bottom edge.
constexpr CGFloat kButtonSide = 44;
// Each sheet button's height; twice it is the gap between the divider and the sheet's bottom,
// which holds both buttons.
constexpr CGFloat kSheetButtonHeight = 50;

// A sheet's synopsis: a scroll view holding the label, as tall as its text up to a ceiling,
// with the fade over its foot.
struct SheetText {
    // The area itself, 16 points in from each side in both sheets.
    std::shared_ptr<UIScrollView> scroll;
    std::shared_ptr<UILabel> label;
    std::shared_ptr<UIImageView> fade;
    // The wanted height, required-breaking at priority 750; the controllers set its constant to
    // the measured text height.
    std::shared_ptr<NSLayoutConstraint> height;
    // The less-or-equal cap on the area's height, required, so it wins over `height`; it starts at
    // 200 until a controller sets it.
    std::shared_ptr<NSLayoutConstraint> ceiling;
};

// Builds the area's parts and the two size constraints on the scroll view itself. With
// numberOfLines 0 the label wraps to as many lines as the text needs. The fade stays hidden until
// a controller finds the text taller than the ceiling. With a wanted height of 500 and a ceiling
// of 300, the area is 300 high and the rest scrolls.
SheetText makeSheetText(UINibLoading& loading) {
    SheetText text;
    text.scroll = loading.make<UIScrollView>();
    text.scroll->accessibilityIdentifier = "synopsisScrollView";
    text.label = loading.make<UILabel>();
    text.label->accessibilityIdentifier = "synopsisLabel";
    text.label->numberOfLines = 0;
    text.scroll->addSubview(text.label);
    text.fade = loading.make<UIImageView>();
    text.fade->setImage(UIImage::imageNamed("img_text_fade"));
    text.fade->contentMode = UIViewContentMode::ScaleToFill;
    text.fade->setHidden(true);
    text.height = QVNibSize(text.scroll, NSLayoutAttribute::Height, 0);
    text.height->setPriority(750);
    text.ceiling =
        QVNibRelation(text.scroll, NSLayoutAttribute::Height, nullptr,
                      NSLayoutAttribute::NotAnAttribute, 200, NSLayoutRelation::LessThanOrEqual);
    text.scroll->addConstraints({text.height, text.ceiling});
    return text;
}

// Gives a bare button its identifier and nothing else; the owner sets its title and style.
std::shared_ptr<UIButton> sheetButton(UINibLoading& loading, const char* identifier) {
    auto button = loading.make<UIButton>();
    button->accessibilityIdentifier = identifier;
    return button;
}

// A sheet's divider and two buttons sit at its foot, each tied to the sheet's bottom edge; the
// text area takes the height between what is above it and the divider, with the fade over its
// foot. The spacing above the divider ranks below the divider's own edge, and the fade's edge
// below that spacing, so each places only the view that follows: the text area, then the fade.
void addButtonsAtFoot(UIView& root, const SheetText& text, const std::shared_ptr<UIView>& divider,
                      const std::shared_ptr<UIButton>& primary,
                      const std::shared_ptr<UIButton>& cancel) {
    // Worked from the bottom edge: cancel takes 0–50, primary 50–100 and the 1-point divider sits
    // just above 100. The fade has a height of 40 but no vertical position in these strings, so
    // the constraint below places it.
    QVNibLayout(
        root, {{"divider", divider}, {"primary", primary}, {"cancel", cancel}, {"fade", text.fade}},
        {{"button", kSheetButtonHeight}, {"twoButtons", 2 * kSheetButtonHeight}},
        {"H:|[divider]|", "H:|[primary]|", "H:|[cancel]|", "H:|[fade]|",
         "V:[divider(1)]-(twoButtons)-|", "V:[primary(button)]-(button)-|", "V:[cancel(button)]|",
         "V:[fade(40)]"});
    // The text area ends 16 points above the divider's top.
    QVNibConstraint(root, text.scroll, NSLayoutAttribute::Bottom, divider, NSLayoutAttribute::Top,
                    -16, UILayoutPriorityRequired - 1);
    // The fade's bottom is level with the text area's bottom, so its 40 points cover the last
    // lines of text.
    QVNibConstraint(root, text.fade, NSLayoutAttribute::Bottom, text.scroll,
                    NSLayoutAttribute::Bottom, 0, UILayoutPriorityRequired - 2);
}

}  // namespace

// The page fills the screen. The white and blocking views cover the root, and the list is pinned
// to the bottom with its top on a constraint the owner can move. The refresh bar starts 0 high at
// the top. The zoom overlay sits on four constants that all start at 0, and the header hangs from
// a top constraint.
std::vector<std::shared_ptr<NSObject>> QVShowViewControllerNib(UINibLoading& loading) {
    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto root = loading.make<UIView>(screen);
    auto white = loading.make<UIView>();
    auto blocking = loading.make<UIView>();
    // The pull-to-refresh bar that the owner's refresh parts open and close.
    auto refreshing = QVBaseView::makeInNib<QVRefreshingView>(loading);
    // Closed, the bar is 0 high: its texts stay out of sight above the hero.
    refreshing->setClipsToBounds(true);
    auto list = loading.make<UICollectionView>(
        screen, std::make_shared<QVCellAnimationCellectionViewFlowLayout>());
    list->accessibilityIdentifier = "showCollectionView";
    list->alwaysBounceVertical = true;
    auto overlay = loading.make<UIView>();
    auto header = loading.make<UIView>();
    header->accessibilityIdentifier = "showHeader";
    auto title = loading.make<UILabel>();
    title->accessibilityIdentifier = "showHeaderTitle";
    title->setTextAlignment(NSTextAlignment::Center);
    auto divider = loading.make<UIView>();
    auto back = QVNibImageButton(loading, "backButton", "ic_back");
    auto close = QVNibImageButton(loading, "closeButton", "ic_close");
    auto more = QVNibImageButton(loading, "moreInformationButton", "ic_info");
    QVNibLayout(*root, {{"white", white}, {"blocking", blocking}}, {},
                {"H:|[white]|", "V:|[white]|", "H:|[blocking]|", "V:|[blocking]|"});
    // The list's top is left out of the format because listTop sets it, so the owner can push the
    // list down while refreshing.
    QVNibLayout(*root, {{"refreshing", refreshing}, {"list", list}}, {},
                {"H:|[refreshing]|", "H:|[list]|", "V:[list]|"});
    const auto refreshTop =
        QVNibRelation(refreshing, NSLayoutAttribute::Top, root, NSLayoutAttribute::Top, 0);
    // With clipping on, this 0-high constraint keeps the bar closed until its constant grows.
    const auto refreshHeight = QVNibSize(refreshing, NSLayoutAttribute::Height, 0);
    const auto listTop =
        QVNibRelation(list, NSLayoutAttribute::Top, root, NSLayoutAttribute::Top, 0);
    root->addConstraints({refreshTop, listTop});
    refreshing->addConstraint(refreshHeight);
    // The overlay is added by hand with its own four constraints, because the zoom-in moves it by
    // changing their constants: leading and top for position, width and height for size.
    root->addSubview(overlay);
    overlay->translatesAutoresizingMaskIntoConstraints = false;
    const auto overlayLeading =
        QVNibRelation(overlay, NSLayoutAttribute::Leading, root, NSLayoutAttribute::Leading, 0);
    const auto overlayTop =
        QVNibRelation(overlay, NSLayoutAttribute::Top, root, NSLayoutAttribute::Top, 0);
    const auto overlayWidth = QVNibSize(overlay, NSLayoutAttribute::Width, 0);
    const auto overlayHeight = QVNibSize(overlay, NSLayoutAttribute::Height, 0);
    root->addConstraints({overlayLeading, overlayTop});
    overlay->addConstraints({overlayWidth, overlayHeight});
    // Only the header's height comes from the format; headerTop places it so scrolling can shift
    // it by the list's offset.
    QVNibLayout(*root, {{"header", header}}, {{"height", kHeaderHeight}},
                {"H:|[header]|", "V:[header(height)]"});
    const auto headerTop =
        QVNibRelation(header, NSLayoutAttribute::Top, root, NSLayoutAttribute::Top, 0);
    root->addConstraint(headerTop);
    // Buttons are 44 square with 6 below them, so they start 64 − 44 − 6 = 14 from the header's
    // top. The title keeps 60 points clear on each side for the buttons.
    QVNibLayout(*header, {{"title", title}, {"divider", divider}, {"back", back}, {"more", more}},
                {{"side", kButtonSide}},
                {"H:|-(8)-[back(side)]", "V:[back(side)]-(6)-|", "H:|-(60)-[title]-(60)-|",
                 "V:[title(side)]-(6)-|", "H:|[divider]|", "V:[divider(1)]|", "H:[more(side)]",
                 "V:[more(side)]-(6)-|"});
    QVNibLayout(*header, {{"close", close}}, {{"side", kButtonSide}},
                {"H:[close(side)]", "V:[close(side)]-(6)-|"});
    // Puts close 13 points in from the header's trailing edge; the owner replaces the 13 when it
    // loads.
    const auto closeTrailing =
        QVNibRelation(header, NSLayoutAttribute::Trailing, close, NSLayoutAttribute::Trailing, 13);
    // The close button hangs from the trailing edge and the information button from it: just
    // below required, the pair's link moves the information button only.
    const auto moreBeforeClose = NSLayoutConstraint::constraintWithItem(
        close, NSLayoutAttribute::Leading, NSLayoutRelation::Equal, more,
        NSLayoutAttribute::Trailing, 1, 4);
    // The link's constant puts a 4-point gap between the information button's trailing edge and
    // close's leading edge.
    moreBeforeClose->setPriority(999);
    header->addConstraints({closeTrailing, moreBeforeClose});
    // Runs only when the loading has an owner; otherwise the views are built but nothing is wired
    // to them.
    if (const auto owner = loading.owner<QVShowViewController>()) {
        owner->collectionView = list;
        owner->refreshingView = refreshing;
        owner->refreshingViewHeightConstraint = refreshHeight;
        owner->collectionTopConstraint = listTop;
        owner->blockingView = blocking;
        owner->showHeaderView = header;
        owner->showHeaderTitleLabel = title;
        owner->dividerView = divider;
        owner->moreInformationButton = more;
        owner->backButton = back;
        owner->whiteBackgroundView = white;
        owner->cellOverlayView = overlay;
        owner->showHeaderTopConstraint = headerTop;
        owner->closeButtonTrailingConstraint = closeTrailing;
        owner->cellOverlayLeadingConstraint = overlayLeading;
        owner->cellOverlayTopConstraint = overlayTop;
        owner->cellOverlayWidthConstraint = overlayWidth;
        owner->cellOverlayHeightConstraint = overlayHeight;
        close->addTarget(owner, &QVShowViewController::closeTapped, UIControlEventTouchUpInside);
        back->addTarget(owner, &QVShowViewController::backTapped, UIControlEventTouchUpInside);
        more->addTarget(owner, &QVShowViewController::moreInformationTapped,
                        UIControlEventTouchUpInside);
    }
    // Only the root is returned; every other view is reachable as its subview.
    return {root};
}

// The sheet is as wide as the screen up to 540 points, so a 375-point phone gets 375 and a
// 768-point tablet gets 540; 560 is only the starting height.
std::vector<std::shared_ptr<NSObject>> QVEpisodeMoreInfoViewControllerNib(UINibLoading& loading) {
    const CGFloat width = std::min<CGFloat>(UIScreen::mainScreen()->bounds().size.width, 540);
    auto root = loading.make<UIView>(CGRectMake(0, 0, width, 560));
    root->accessibilityIdentifier = "episodeDetails";
    // The episode image starts as a 160 by 90 tile, the same size the layout below keeps.
    auto tile = QVBaseView::makeInNib<QVEpisodeView>(loading, CGRectMake(0, 0, 160, 90));
    auto showTitle = loading.make<UILabel>();
    auto title = loading.make<UILabel>();
    title->accessibilityIdentifier = "episodeDetails.title";
    title->numberOfLines = 2;
    auto airDate = loading.make<UILabel>();
    airDate->numberOfLines = 2;
    // Its two lines are measured unwrapped: the column follows the text, not the other way.
    airDate->preferredMaxLayoutWidth = width;
    auto duration = loading.make<UILabel>();
    auto remaining = loading.make<UILabel>();
    // Low horizontal hugging lets these two stretch, and the equal-width rule splits the width
    // left by the air date evenly between them.
    for (const auto& stretching : {duration, remaining}) {
        stretching->setContentHuggingPriority(UILayoutPriorityDefaultLow,
                                              UILayoutConstraintAxis::Horizontal);
    }
    auto topDivider = loading.make<UIView>();
    auto divider = loading.make<UIView>();
    auto text = makeSheetText(loading);
    auto play = sheetButton(loading, "playNowButton");
    auto cancel = sheetButton(loading, "cancelButton");
    // Vertically, the tile runs from 16 to 106 and the air date from 118 to 154. The top divider
    // sits at 162, and the text area starts at 173, above the foot. The show title runs 18–36 and
    // the episode title 40–84, both beside the tile.
    QVNibLayout(
        *root,
        {{"tile", tile},
         {"show", showTitle},
         {"title", title},
         {"air", airDate},
         {"duration", duration},
         {"remaining", remaining},
         {"top", topDivider},
         {"scroll", text.scroll},
         {"divider", divider},
         {"play", play},
         {"cancel", cancel}},
        // The air date takes the width its lines need; the other two facts share the rest.
        {{"button", kSheetButtonHeight}},
        {"H:|-(16)-[tile(160)]-(12)-[show]-(16)-|", "H:[tile]-(12)-[title]-(16)-|",
         "H:|-(16)-[air]-(8)-[duration(==remaining)]-(8)-[remaining]-(16)-|",
         "V:|-(16)-[tile(90)]-(12)-[air(36)]-(8)-[top(1)]-(10)-[scroll]",
         "V:|-(18)-[show(18)]-(4)-[title(44)]", "V:[duration(36)]", "V:[remaining(36)]",
         "H:|[top]|", "H:|-(16)-[scroll]-(16)-|", "H:|[divider]|", "H:|[play]|", "H:|[cancel]|"});
    // Duration and time left share the air date's top and its 36-point height, so the three sit in
    // one row.
    root->addConstraints(
        {QVNibRelation(duration, NSLayoutAttribute::Top, airDate, NSLayoutAttribute::Top, 0),
         QVNibRelation(remaining, NSLayoutAttribute::Top, airDate, NSLayoutAttribute::Top, 0)});
    addButtonsAtFoot(*root, text, divider, play, cancel);
    // Ties the scroll view's bottom to the label's bottom on the scroll view itself; only this
    // sheet has this constraint, and its owner keeps it.
    const auto synopsisBottom = QVNibRelation(text.scroll, NSLayoutAttribute::Bottom, text.label,
                                              NSLayoutAttribute::Bottom, 0);
    text.scroll->addConstraint(synopsisBottom);
    if (const auto owner = loading.owner<QVEpisodeMoreInfoViewController>()) {
        owner->episodeView = tile;
        owner->showTitleLabel = showTitle;
        owner->episodeTitleLabel = title;
        owner->episodeAirDateLabel = airDate;
        owner->episodeDurationLabel = duration;
        owner->episodeTimeRemainingLabel = remaining;
        owner->synopsisLabel = text.label;
        owner->playNowButton = play;
        owner->cancelButton = cancel;
        owner->dividerView = divider;
        owner->topDividerView = topDivider;
        owner->scrollView = text.scroll;
        owner->scrollViewHeightConstraint = text.height;
        // The owner's "equality" reference holds the less-or-equal ceiling.
        owner->scrollViewHeightEqualityConstraint = text.ceiling;
        owner->synopsisLabelBottomConstraint = synopsisBottom;
        owner->fadeImageView = text.fade;
        play->addTarget(owner, &QVEpisodeMoreInfoViewController::playNow,
                        UIControlEventTouchUpInside);
        cancel->addTarget(owner, &QVEpisodeMoreInfoViewController::cancel,
                          UIControlEventTouchUpInside);
    }
    return {root};
}

// The show's synopsis sheet has no tile, dates or top divider. Its name label runs 16–46, so the
// text area starts at 58. It has no label-bottom constraint.
std::vector<std::shared_ptr<NSObject>> QVShowSynopsisViewControllerNib(UINibLoading& loading) {
    const CGFloat width = std::min<CGFloat>(UIScreen::mainScreen()->bounds().size.width, 540);
    auto root = loading.make<UIView>(CGRectMake(0, 0, width, 420));
    root->accessibilityIdentifier = "showSynopsis";
    auto name = loading.make<UILabel>();
    name->accessibilityIdentifier = "showSynopsis.name";
    auto divider = loading.make<UIView>();
    auto text = makeSheetText(loading);
    auto watch = sheetButton(loading, "watchNowButton");
    auto cancel = sheetButton(loading, "cancelButton");
    QVNibLayout(*root, {{"name", name}, {"scroll", text.scroll}}, {},
                {"H:|-(16)-[name]-(16)-|", "H:|-(16)-[scroll]-(16)-|",
                 "V:|-(16)-[name(30)]-(12)-[scroll]"});
    addButtonsAtFoot(*root, text, divider, watch, cancel);
    if (const auto owner = loading.owner<QVShowSynopsisViewController>()) {
        owner->showNameLabel = name;
        owner->synopsisLabel = text.label;
        owner->watchNowButton = watch;
        owner->cancelButton = cancel;
        owner->dividerView = divider;
        owner->scrollView = text.scroll;
        owner->scrollViewHeightConstraint = text.height;
        owner->scrollViewHeightEqualityConstraint = text.ceiling;
        owner->fadeImageView = text.fade;
        watch->addTarget(owner, &QVShowSynopsisViewController::playNow,
                         UIControlEventTouchUpInside);
        cancel->addTarget(owner, &QVShowSynopsisViewController::cancel,
                          UIControlEventTouchUpInside);
    }
    return {root};
}
