/*
 * Builds the live list's views in code: a screen-sized content view holding a 64-point header, a
 * 1-point divider and the table below them, each full width. The header carries the centred title
 * image and a 44-point close button 8 points from the trailing edge, both 16 points from the top.
 * When the owner is the live list controller, it receives the five outlets and the close action.
 */
#include "app/Controllers/Live/QVLivestreamViewControllerNib.h"

#include "app/Controllers/Live/QVLivestreamViewController.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIImage.h"

std::vector<std::shared_ptr<NSObject>> QVLivestreamViewControllerNib(UINibLoading& loading) {
    auto content = QVNibContentView(loading.make<UIView>(UIScreen::mainScreen()->bounds()));
    auto header = loading.make<UIView>();
    header->accessibilityIdentifier = "headerView";
    auto title = loading.make<UIImageView>(UIImage::imageNamed("ic_livestream"));
    title->accessibilityIdentifier = "titleImageView";
    title->contentMode = UIViewContentMode::Center;
    auto close = loading.make<UIButton>();
    close->accessibilityIdentifier = "closeButton";
    close->setImage(UIImage::imageNamed("ic_close"), UIControlStateNormal);
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "dividerView";
    auto table = loading.make<UITableView>();
    table->accessibilityIdentifier = "livestreamTableView";
    QVNibLayout(
        *content, {{"header", header}, {"divider", divider}, {"table", table}}, {},
        {"H:|[header]|", "H:|[divider]|", "H:|[table]|", "V:|[header(64)][divider(1)][table]|"});
    QVNibLayout(*header, {{"title", title}, {"close", close}}, {},
                {"H:[close(44)]-(8)-|", "V:|-(16)-[close(44)]", "V:|-(16)-[title(44)]"});
    QVNibPin(*header, title, NSLayoutAttribute::CenterX);
    if (const auto owner = loading.owner<QVLivestreamViewController>()) {
        owner->headerView = header;
        owner->dividerView = divider;
        owner->closeButton = close;
        owner->titleImageView = title;
        owner->livestreamTableView = table;
        close->addTarget(owner, &QVLivestreamViewController::close, UIControlEventTouchUpInside);
    }
    return {content};
}
