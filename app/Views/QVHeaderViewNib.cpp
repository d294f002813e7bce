/*
 * Builds the header bar's nib in code: a clear 320×64 content view filled by the dark outer band.
 * Along its bottom runs a 1-point divider. The logo sits near the leading edge, and a 140-point
 * strip of three 44-point image buttons sits at the trailing edge, below the status bar. The
 * logo's edge spacing, the strip's trailing spacing, the logo's size and each button's top and
 * bottom spacings are kept as separate constraints. They are handed to a QVHeaderView owner, whose
 * awakeFromNib sets them again.
 */
#include "app/Views/QVHeaderViewNib.h"

#include "app/Views/QVHeaderView.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIStatusBarWindow.h"

std::vector<std::shared_ptr<NSObject>> QVHeaderViewNib(UINibLoading& loading) {
    using enum NSLayoutAttribute;
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 64)));
    content->setBackgroundColor(UIColor::clearColor());
    auto outer = loading.make<UIView>();
    outer->accessibilityIdentifier = "outerView";
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "dividerView";
    auto logo = loading.make<UIImageView>();
    logo->accessibilityIdentifier = "logoImageView";
    logo->setImage(UIImage::imageNamed("img_logo"));
    auto livestream = QVNibImageButton(loading, "livestreamButton", "ic_livestream");
    auto search = QVNibImageButton(loading, "searchButton", "ic_search");
    auto settings = QVNibImageButton(loading, "settingsButton", "ic_settings");
    // The buttons sit side by side in a strip held at the trailing edge.
    auto menu = loading.make<UIView>();
    // Across the 140-point strip, live stream takes 0–44, search 48–92 and settings 96–140, so
    // there are 4 points between neighbours.
    QVNibLayout(*menu, {{"livestream", livestream}, {"search", search}, {"settings", settings}}, {},
                {"H:|[livestream(44)]", "H:|-(48)-[search(44)]", "H:[settings(44)]|"});
    // The dark band first, under the rest.
    QVNibLayout(*content, {{"outer", outer}}, {}, {"H:|[outer]|", "V:|[outer]|"});
    // The logo and the buttons share the bar under the status bar; the dark band runs behind both.
    QVNibLayout(*content, {{"divider", divider}, {"logo", logo}, {"menu", menu}},
                {{"statusBar", UIStatusBarWindow::height}},
                {"H:|[divider]|", "V:[divider(1)]|", "H:[menu(140)]", "V:|-(statusBar)-[menu]|"});
    // 16 and 9 are only starting values; the owner's awakeFromNib replaces both from the dashboard
    // indent.
    const auto leading = QVNibRelation(logo, Leading, content, Leading, 16);
    const auto trailing = QVNibRelation(content, Trailing, menu, Trailing, 9);
    const auto logoWidth = QVNibSize(logo, Width, 182);
    const auto logoHeight = QVNibSize(logo, Height, 36);
    content->addConstraints({leading, trailing, logoWidth, logoHeight});
    // The logo is centred on the strip rather than on the whole bar, so it lines up with the icons
    // below the status bar.
    content->addConstraint(QVNibRelation(logo, CenterY, menu, CenterY, 0));
    // The icons sit centred in buttons that span the strip less these spacings.
    std::vector<std::shared_ptr<NSLayoutConstraint>> spacings;
    for (const auto& button : {livestream, search, settings}) {
        // The top and bottom spacings go into one list so the owner can zero all six together on
        // small phones. At 10 each, a button is the strip's height less 20.
        spacings.push_back(QVNibRelation(button, Top, menu, Top, 10));
        spacings.push_back(QVNibRelation(menu, Bottom, button, Bottom, 10));
    }
    menu->addConstraints(spacings);

    if (const auto owner = loading.owner<QVHeaderView>()) {
        owner->outerView = outer;
        owner->dividerView = divider;
        owner->settingsButton = settings;
        owner->searchButton = search;
        owner->livestreamButton = livestream;
        owner->headerLeadingConstraint = leading;
        owner->headerTrailingConstraint = trailing;
        owner->logoWidthConstraint = logoWidth;
        owner->logoHeightConstraint = logoHeight;
        owner->verticalSpacingMenuIconConstraints = spacings;
    }
    return {content};
}
