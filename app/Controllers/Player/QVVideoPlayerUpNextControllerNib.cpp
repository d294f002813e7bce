/*
 * Builds the up-next panel's views in code: a content view holding a header (the label, still,
 * black container, countdown ring and both title labels) above a recommendations table. When the
 * loading has a QVVideoPlayerUpNextController owner, it fills that controller's weak outlets and
 * makes a tap on the header call playNextVideoAction. Without an owner the same views are built
 * but nothing is wired. Only the content view is returned, and every other view is reachable
 * through it.
 */
#include "app/Controllers/Player/QVVideoPlayerUpNextControllerNib.h"

#include "app/Controllers/Player/QVUpNextCountdownView.h"
#include "app/Controllers/Player/QVVideoPlayerUpNextController.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITapGestureRecognizer.h"

// The panel's views; the controller places them (viewDidLayoutSubviews), as the still's width
// follows its height.
std::vector<std::shared_ptr<NSObject>> QVVideoPlayerUpNextControllerNib(UINibLoading& loading) {
    // 312 by 320 is only a starting size; the mask on the next line lets it stretch with whatever
    // view it is placed in.
    auto content = loading.make<UIView>(CGRectMake(0, 0, 312, 320));
    content->autoresizingMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    auto header = loading.make<UIView>();
    header->accessibilityIdentifier = "upNextHeaderView";
    auto label = loading.make<UILabel>();
    label->accessibilityIdentifier = "upNextLabel";
    auto still = loading.make<QVPlaceHolderImageView>();
    still->accessibilityIdentifier = "upNextStillImageView";
    still->contentMode = UIViewContentMode::ScaleAspectFill;
    still->setClipsToBounds(true);
    auto shade = loading.make<UIView>();
    shade->accessibilityIdentifier = "upNextStillImageContainer";
    shade->setBackgroundColor(UIColor::blackColor());
    auto ring = QVBaseView::makeInNib<QVUpNextCountdownView>(loading);
    ring->accessibilityIdentifier = "countdownAnimationView";
    auto show = loading.make<UILabel>();
    show->accessibilityIdentifier = "upNextShowNameLabel";
    auto title = loading.make<UILabel>();
    title->accessibilityIdentifier = "upNextVideoTitleLabel";
    auto table = loading.make<UITableView>();
    table->accessibilityIdentifier = "recommendationsTableView";
    // Sibling order sets drawing order, so each view added later draws over the earlier ones where
    // their frames overlap.
    for (const auto& view :
         std::vector<std::shared_ptr<UIView>>{label, still, shade, ring, show, title}) {
        header->addSubview(view);
    }
    content->addSubview(header);
    content->addSubview(table);
    // The outlets are weak, so they stay valid only while the returned content view, or whatever
    // holds it, keeps these views alive.
    if (const auto owner = loading.owner<QVVideoPlayerUpNextController>()) {
        owner->upNextHeaderView = header;
        owner->upNextLabel = label;
        owner->upNextStillImageView = still;
        owner->upNextStillImageContainer = shade;
        owner->countdownAnimationView = ring;
        owner->upNextShowNameLabel = show;
        owner->upNextVideoTitleLabel = title;
        owner->recommendationsTableView = table;
        header->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
            owner, &QVVideoPlayerUpNextController::playNextVideoAction));
    }
    return {content};
}
