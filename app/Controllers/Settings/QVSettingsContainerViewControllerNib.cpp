/*
 * Builds the container's views in code. A 70-point header holds the back button and the title, a
 * 1-point divider sits under it, and a clipping content area fills the rest. The views then go to
 * the owner's weak outlets.
 */
#include "app/Controllers/Settings/QVSettingsContainerViewControllerNib.h"

#include "app/Controllers/Settings/QVSettingsContainerViewController.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVSettingsContainerViewControllerNib(UINibLoading& loading) {
    auto root = QVNibContentView(loading.make<UIView>(UIScreen::mainScreen()->bounds()));
    auto header = loading.make<UIView>();
    header->accessibilityIdentifier = "headerContainerView";
    auto back = loading.make<UIButton>();
    back->accessibilityIdentifier = "backButton";
    back->setImage(UIImage::imageNamed("ic_back"), UIControlStateNormal);
    auto title = loading.make<UILabel>();
    title->accessibilityIdentifier = "titleLabel";
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "dividerView";
    auto content = loading.make<UIView>();
    content->accessibilityIdentifier = "contentView";
    // Clipping keeps the embedded page from drawing over the header and the divider.
    content->setClipsToBounds(true);
    QVNibLayout(*header, {{"back", back}, {"title", title}}, {},
                {"H:[back(44)]-(4)-[title]-(16)-|", "V:[back(44)]-(6)-|", "V:[title(44)]-(6)-|"});
    // The back button's leading edge has its own constraint, starting at 0, so the controller can
    // set the indent in viewDidLoad.
    const auto leading = NSLayoutConstraint::constraintWithItem(back, NSLayoutAttribute::Leading,
                                                                NSLayoutRelation::Equal, header,
                                                                NSLayoutAttribute::Leading, 1, 0);
    header->addConstraint(leading);
    QVNibLayout(*root, {{"header", header}, {"divider", divider}, {"content", content}}, {},
                {"H:|[header]|", "H:|[divider]|", "H:|[content]|",
                 "V:|[header(70)][divider(1)][content]|"});
    // If the owner is not a container of this type, the views are built but no outlets are set.
    if (const auto owner = loading.owner<QVSettingsContainerViewController>()) {
        owner->headerContainerView = header;
        owner->backButton = back;
        owner->titleLabel = title;
        owner->dividerView = divider;
        owner->contentView = content;
        owner->backButtonLeadingConstraint = leading;
    }
    return {root};
}
