/*
 * Builds the show page's simple cells in code: two cells that each host a horizontal collection
 * view, the divided "more episodes" row and the ad slot. Each factory makes its cell, lays out its
 * pieces with fixed margins and stores them in the cell's outlet fields for the cell's own methods
 * to use later. Each answers a one-element list holding the cell.
 */
#include "app/Views/Show/QVShowCellsNib.h"

#include "app/Views/QVNibLayout.h"
#include "app/Views/Show/QVAdCell.h"
#include "app/Views/Show/QVShowEpisodesCollectionViewCell.h"
#include "app/Views/Show/QVShowExtrasCollectionViewCell.h"
#include "app/Views/Show/QVShowMoreEpisodesCollectionViewCell.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UILabel.h"

namespace {

// Each strip gets its own horizontal flow layout and starts at 375 by 250 until its host's
// constraints size it; it bounces sideways even when its items fit.
std::shared_ptr<UICollectionView> makeStrip(UINibLoading& loading, const char* identifier) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    auto strip = loading.make<UICollectionView>(CGRectMake(0, 0, 375, 250), layout);
    strip->accessibilityIdentifier = identifier;
    strip->showsHorizontalScrollIndicator = false;
    strip->alwaysBounceHorizontal = true;
    return strip;
}

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVShowEpisodesCollectionViewCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVShowEpisodesCollectionViewCell>(CGRectMake(0, 0, 768, 250));
    cell->accessibilityIdentifier = "episodesStrip";
    auto strip = makeStrip(loading, "episodesStrip.collection");
    QVNibLayout(*cell->contentView(), {{"strip", strip}}, {}, {"H:|[strip]|", "V:|[strip]|"});
    cell->collectionView = strip;
    return {cell};
}

std::vector<std::shared_ptr<NSObject>> QVShowExtrasCollectionViewCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVShowExtrasCollectionViewCell>(CGRectMake(0, 0, 375, 292));
    cell->accessibilityIdentifier = "extrasStrip";
    auto strip = makeStrip(loading, "extrasStrip.collection");
    auto divider = loading.make<UIView>();
    // The strip stops 7 pt above the bottom, where a 1 pt divider runs the full width.
    QVNibLayout(*cell->contentView(), {{"strip", strip}, {"divider", divider}}, {},
                {"H:|[strip]|", "H:|[divider]|", "V:|[strip]-(7)-|", "V:[divider(1)]|"});
    cell->collectionView = strip;
    cell->dividerView = divider;
    return {cell};
}

std::vector<std::shared_ptr<NSObject>> QVShowMoreEpisodesCollectionViewCellNib(
    UINibLoading& loading) {
    auto cell = loading.make<QVShowMoreEpisodesCollectionViewCell>(CGRectMake(0, 0, 375, 55));
    cell->accessibilityIdentifier = "moreEpisodesCell";
    auto label = loading.make<UILabel>();
    label->setTextAlignment(NSTextAlignment::Center);
    auto top = loading.make<UIView>();
    auto bottom = loading.make<UIView>();
    // 1 pt dividers run along the top and bottom edges. The label is inset 15 pt at the sides and
    // 5 pt at top and bottom, so in the 55 pt row it is 45 pt tall and its centred text sits
    // between the lines.
    QVNibLayout(*cell->contentView(), {{"label", label}, {"top", top}, {"bottom", bottom}}, {},
                {"H:|[top]|", "H:|[bottom]|", "H:|-(15)-[label]-(15)-|", "V:|[top(1)]",
                 "V:|-(5)-[label]-(5)-|", "V:[bottom(1)]|"});
    cell->dividerViews = {top, bottom};
    cell->moreEpisodesLabel = label;
    return {cell};
}

std::vector<std::shared_ptr<NSObject>> QVAdCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVAdCell>(CGRectMake(0, 0, 375, 50));
    cell->accessibilityIdentifier = "adCell";
    auto container = loading.make<UIView>();
    // The container is added by hand, so its autoresizing mask is kept from producing constraints
    // that would clash with the explicit ones below.
    container->translatesAutoresizingMaskIntoConstraints = false;
    container->setClipsToBounds(true);
    auto& content = *cell->contentView();
    content.addSubview(container);
    // The size constraints live on the container and the edge constraints on the content view,
    // which holds both items; all four are kept in the cell so they can be changed after loading.
    const auto width = QVNibSize(container, NSLayoutAttribute::Width, 320);
    const auto height = QVNibSize(container, NSLayoutAttribute::Height, 50);
    const auto top = QVNibRelation(container, NSLayoutAttribute::Top, cell->contentView(),
                                   NSLayoutAttribute::Top, 0);
    // A strip's cell may be taller than the pad's ad: the ad then hangs from the top.
    const auto bottom =
        QVNibRelation(container, NSLayoutAttribute::Bottom, cell->contentView(),
                      NSLayoutAttribute::Bottom, 0, NSLayoutRelation::LessThanOrEqual);
    container->addConstraints({width, height});
    content.addConstraints({top, bottom});
    // Centred horizontally: a content view wider than 320 pt leaves equal margins on both sides.
    QVNibPin(content, container, NSLayoutAttribute::CenterX);
    cell->adContainerView = container;
    cell->adContainerViewWidthConstraint = width;
    cell->adContainerViewHeightConstraint = height;
    cell->adContainerViewTopConstraint = top;
    cell->adContainerViewBottomConstraint = bottom;
    return {cell};
}
