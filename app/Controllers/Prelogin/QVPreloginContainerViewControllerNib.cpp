/*
 * Builds the card in code for a container-controller owner: a full-width footer link under a
 * rounded panel, with a shadow view pinned behind the panel. Inside the panel sit a 52-point
 * header with the back button and logo, a divider, a scroll view and an 80-point footer holding
 * the action button. Priorities are set so the scroll view still has a bottom once the controller
 * removes the footer. The constraints the controller rescales are handed over as outlets alongside
 * the views.
 */
#include "app/Controllers/Prelogin/QVPreloginContainerViewControllerNib.h"

#include "app/Controllers/Prelogin/QVPreloginContainerViewController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"

std::vector<std::shared_ptr<NSObject>> QVPreloginContainerViewControllerNib(UINibLoading& loading) {
    const bool pad = isPad();
    auto view = QVNibContentView(loading.make<UIView>(UIScreen::mainScreen()->bounds()));
    auto link = loading.make<UIButton>();
    link->accessibilityIdentifier = "footerButton";
    auto shadow = loading.make<UIView>();
    shadow->accessibilityIdentifier = "shadowView";
    // It only casts the panel's shadow; touches go to the panel.
    shadow->userInteractionEnabled = false;
    auto panel = loading.make<UIView>();
    panel->accessibilityIdentifier = "roundedCornerView";
    // The link first: the panel's bottom hangs from the link's top.
    QVNibLayout(*view, {{"link", link}, {"shadow", shadow}, {"panel", panel}}, {}, {});
    // The link is 44 points high; the controller raises this to 50 on small phones, and
    // bottomPadding counts it.
    const auto linkHeight = QVNibConstraint(*view, link, NSLayoutAttribute::Height, nullptr,
                                            NSLayoutAttribute::NotAnAttribute, 44);
    // Keeps the link's bottom 12 above the view's bottom; the controller halves this to 6 on small
    // phones.
    const auto linkBottom = QVNibConstraint(*view, view, NSLayoutAttribute::Bottom, link,
                                            NSLayoutAttribute::Bottom, 12);
    // Below the required height and bottom, so it places the panel's bottom, not the link.
    const auto linkTop = QVNibConstraint(*view, link, NSLayoutAttribute::Top, panel,
                                         NSLayoutAttribute::Bottom, 8, 999);
    const CGFloat margin = 12;
    // Side margins of 12 each; the controller zeroes them on pad, halves them on small phones and
    // subtracts them from the screen width to size the step.
    const auto left = QVNibConstraint(*view, panel, NSLayoutAttribute::Left, view,
                                      NSLayoutAttribute::Left, margin);
    const auto right = QVNibConstraint(*view, view, NSLayoutAttribute::Right, panel,
                                       NSLayoutAttribute::Right, margin);
    // On phones the panel starts 28 below the top; on pad it is flush with it.
    QVNibConstraint(*view, panel, NSLayoutAttribute::Top, view, NSLayoutAttribute::Top,
                    pad ? 0 : 28);
    QVNibConstraint(*view, link, NSLayoutAttribute::Left, view, NSLayoutAttribute::Left, 0);
    QVNibConstraint(*view, link, NSLayoutAttribute::Right, view, NSLayoutAttribute::Right, 0);
    // Below the panel's own constraints: the shadow follows the panel, never the other way.
    for (const auto attribute : {NSLayoutAttribute::Left, NSLayoutAttribute::Right,
                                 NSLayoutAttribute::Top, NSLayoutAttribute::Bottom}) {
        QVNibConstraint(*view, shadow, attribute, panel, attribute, 0, 998);
    }

    auto header = loading.make<UIView>();
    header->accessibilityIdentifier = "headerContainerView";
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "dividerView";
    auto content = loading.make<UIScrollView>();
    content->accessibilityIdentifier = "contentView";
    auto footer = loading.make<UIView>();
    footer->accessibilityIdentifier = "footerView";
    // The footer before the scroll view, which ends where the footer begins (or at the panel's
    // bottom once the footer is gone).
    QVNibLayout(*panel, {{"header", header}, {"divider", divider}, {"footer", footer}}, {},
                {"H:|[header]|", "V:|[header(52)]", "H:|-(20)-[divider]-(20)-|",
                 "V:|-(52)-[divider(1)]", "H:|[footer]|", "V:[footer(80)]|"});
    // The scroll view starts at 53, just under the 1-point divider at 52.
    QVNibLayout(*panel, {{"content", content}}, {}, {"H:|[content]|", "V:|-(53)-[content]"});
    // At priority 250 this sets the scroll view's bottom only once the footer is removed; while
    // the footer exists, the 999 constraint below ends the scroll view at the footer's top.
    QVNibConstraint(*panel, panel, NSLayoutAttribute::Bottom, content, NSLayoutAttribute::Bottom, 0,
                    250);
    QVNibConstraint(*panel, footer, NSLayoutAttribute::Top, content, NSLayoutAttribute::Bottom, 0,
                    999);

    auto back = loading.make<UIButton>();
    back->accessibilityIdentifier = "backButton";
    back->setImage(UIImage::imageNamed("ic_back_navy"), UIControlStateNormal);
    // The app's wordmark, navy on the white card, heads every step.
    auto logo = loading.make<UIImageView>(UIImage::imageNamed("img_logo_navy"));
    logo->accessibilityIdentifier = "headerLogoImageView";
    logo->contentMode = UIViewContentMode::ScaleAspectFit;
    // The back button is a 44-point square, 6 from the left and 4 from the top of the 52-point
    // header; the 122 by 24 logo is centred in the header.
    QVNibLayout(*header, {{"back", back}, {"logo", logo}}, {},
                {"H:|-(6)-[back(44)]", "V:|-(4)-[back(44)]", "H:[logo(122)]", "V:[logo(24)]"});
    QVNibPin(*header, logo, NSLayoutAttribute::CenterX);
    QVNibPin(*header, logo, NSLayoutAttribute::CenterY);

    auto action = loading.make<UIButton>();
    action->accessibilityIdentifier = "actionButton";
    // The 50-point button, with 14 above it, fills the top 64 points of the 80-point footer.
    QVNibLayout(*footer, {{"action", action}}, {},
                {"H:|-(20)-[action]-(20)-|", "V:|-(14)-[action(50)]"});

    // Outlets are set only for a container owner, and the back button gets its target only from
    // that owner.
    if (const auto owner = loading.owner<QVPreloginContainerViewController>()) {
        owner->shadowView = shadow;
        owner->roundedCornerView = panel;
        owner->headerContainerView = header;
        owner->contentView = content;
        owner->dividerView = divider;
        owner->footerView = footer;
        owner->footerButton = link;
        owner->backButton = back;
        owner->actionButton = action;
        owner->footerTextTopConstraint = linkTop;
        owner->footerTextBottomConstraint = linkBottom;
        owner->footerButtonHeight = linkHeight;
        owner->containerLeftConstraint = left;
        owner->containerRightConstraint = right;
        back->addTarget(owner, &QVPreloginContainerViewController::navigateBack,
                        UIControlEventTouchUpInside);
    }
    return {view};
}
