/*
 * Builds the settings screen's views in code: a close button at the top right, a centred 84-point
 * user image, the name, the settings table, and the version label at the bottom. The views go into
 * the owner's weak outlets, and the close button is wired to close, only when the owner is a
 * QVSettingsViewController.
 */
#include "app/Controllers/Settings/QVSettingsViewControllerNib.h"

#include "app/Controllers/Settings/QVSettingsViewController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

std::vector<std::shared_ptr<NSObject>> QVSettingsViewControllerNib(UINibLoading& loading) {
    auto root = QVNibContentView(loading.make<UIView>(UIScreen::mainScreen()->bounds()));
    auto close = loading.make<UIButton>();
    close->accessibilityIdentifier = "closeButton";
    close->setImage(UIImage::imageNamed("ic_close"), UIControlStateNormal);
    auto image = loading.make<QVPlaceHolderImageView>();
    image->accessibilityIdentifier = "userImageView";
    // Aspect fill crops a non-square photo to fill the square that the controller rounds into a
    // circle.
    image->contentMode = UIViewContentMode::ScaleAspectFill;
    // A viewer without a photo sees a figure, not an empty space.
    image->setImage(UIImage::imageNamed("img_profile_placeholder"));
    auto name = loading.make<UILabel>();
    name->accessibilityIdentifier = "usernameLabel";
    auto table = loading.make<UITableView>();
    table->accessibilityIdentifier = "tableView";
    table->separatorStyle = UITableViewCellSeparatorStyle::None;
    auto version = loading.make<UILabel>();
    version->accessibilityIdentifier = "versionLabel";
    QVNibLayout(*root,
                {{"close", close},
                 {"image", image},
                 {"name", name},
                 {"table", table},
                 {"version", version}},
                // A small phone's table starts right under the name (its headers' own space
                // above their titles keeps them apart), so its rows show whole at rest.
                {{"indent", QVStyleHelper::settingsTitlesIndent()},
                 {"tableTop", QVScreenSizeHelper::screenSize() == QVScreenSize::Small ? 172 : 182}},
                {"H:[close(44)]-(8)-|", "V:|-(24)-[close(44)]", "H:[image(84)]",
                 "H:|-(indent)-[name]-(indent)-|", "H:|[table]|",
                 "H:|-(indent)-[version]-(indent)-|", "V:|-(44)-[image(84)]-(14)-[name(30)]",
                 "V:|-(tableTop)-[table]-(56)-|", "V:[version(40)]-(16)-|"});
    // The horizontal formats only set the image's width, so this pin is what centres it.
    QVNibPin(*root, image, NSLayoutAttribute::CenterX);
    if (const auto owner = loading.owner<QVSettingsViewController>()) {
        owner->closeButton = close;
        owner->userImageView = image;
        owner->usernameLabel = name;
        owner->tableView = table;
        owner->versionLabel = version;
        close->addTarget(owner, &QVSettingsViewController::close, UIControlEventTouchUpInside);
    }
    return {root};
}
