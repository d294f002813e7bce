/*
 * Builds a recommendation cell in code, with its thumbnail, three labels and divider inside the
 * content view, and points the cell's weak outlets at them. The returned cell keeps those views
 * alive through its content view.
 */
#include "app/Controllers/Player/QVVideoPlayerUpNextRecommendationCellNib.h"

#include "app/Controllers/Player/QVVideoPlayerUpNextRecommendationCell.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/ui/UILabel.h"

// The cell lays its views out itself (layoutSubviews): the still's width follows the row height.
std::vector<std::shared_ptr<NSObject>> QVVideoPlayerUpNextRecommendationCellNib(
    UINibLoading& loading) {
    // The 320 by 80 frame is only a starting size; layoutSubviews recomputes every frame from the
    // actual row size.
    auto cell = loading.make<QVVideoPlayerUpNextRecommendationCell>(CGRectMake(0, 0, 320, 80));
    auto& content = *cell->contentView();
    auto thumbnail = loading.make<QVPlaceHolderImageView>();
    thumbnail->accessibilityIdentifier = "videoThumbnailImageView";
    thumbnail->contentMode = UIViewContentMode::ScaleAspectFill;
    thumbnail->setClipsToBounds(true);
    auto title = loading.make<UILabel>();
    title->accessibilityIdentifier = "videoTitleLabel";
    auto show = loading.make<UILabel>();
    show->accessibilityIdentifier = "showTitleLabel";
    auto date = loading.make<UILabel>();
    date->accessibilityIdentifier = "broadcastDateLabel";
    auto divider = loading.make<UIView>();
    divider->accessibilityIdentifier = "dividerView";
    for (const auto& view :
         std::vector<std::shared_ptr<UIView>>{thumbnail, show, title, date, divider}) {
        content.addSubview(view);
    }
    // These outlets go straight onto the cell it just made, with no owner lookup as in the panel's
    // builder.
    cell->videoThumbnailImageView = thumbnail;
    cell->videoTitleLabel = title;
    cell->showTitleLabel = show;
    cell->broadcastDateLabel = date;
    cell->dividerView = divider;
    return {cell};
}
