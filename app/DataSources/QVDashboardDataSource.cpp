#include "app/DataSources/QVDashboardDataSource.h"

#include <algorithm>

#include "app/DataSources/QVFinishWatchingDataSource.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVTextFormatting.h"
#include "app/Views/Dashboard/QVDashboardHeroCollectionViewCell.h"
#include "app/Views/Dashboard/QVFinishWatchingCollectionViewCell.h"
#include "app/Views/Dashboard/QVLiveCollectionViewCell.h"
#include "app/Views/QVReuseIdentifier.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIScreen.h"
#include "shared/Helpers/QVAnalyticsHelper.h"
#include "shared/Models/QVDashboard.h"
#include "shared/Models/QVLiveBroadcast.h"
#include "shared/Models/QVSection.h"
#include "shared/Models/QVUserHistory.h"

namespace {

CGFloat mainScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

}  // namespace

void QVDashboardDataSource::setupWithDashboardData(std::shared_ptr<QVDashboard> dashboard,
                                                   std::shared_ptr<QVUserHistory> history) {
    data_ = std::move(dashboard);
    replaceUserHistory(std::move(history));
    setupWithSections(data_ ? data_->sections : std::vector<std::shared_ptr<QVSection>>{});
}

void QVDashboardDataSource::replaceUserHistory(std::shared_ptr<QVUserHistory> history) {
    userHistory_ = std::move(history);
    finishWatchingDataSource_ = std::make_shared<QVFinishWatchingDataSource>();
    finishWatchingDataSource_->setupWithVideos(userHistory_ ? std::optional(userHistory_->history)
                                                            : std::nullopt);
    finishWatchingDataSource_->selectionDelegate = selectionDelegate();
}

void QVDashboardDataSource::registerWithCollectionView(UICollectionView& collectionView) {
    QVSectionsDataSource::registerWithCollectionView(collectionView);
    _registerCellNib<QVDashboardHeroCollectionViewCell>(collectionView);
    _registerCellNib<QVFinishWatchingCollectionViewCell>(collectionView);
    _registerCellNib<QVLiveCollectionViewCell>(collectionView);
    _driveCollectionView(collectionView, UICollectionViewScrollDirection::Vertical);
}

bool QVDashboardDataSource::_showsLiveNow() const {
    return isPhone() && liveBroadcast != nullptr;
}

bool QVDashboardDataSource::_showsHero() const {
    return data_ && data_->heroItem;
}

bool QVDashboardDataSource::_showsFinishWatching() const {
    return userHistory_ && !userHistory_->history.empty();
}

long QVDashboardDataSource::baseSectionCount() const {
    return long(_showsLiveNow()) + long(_showsHero()) + long(_showsFinishWatching());
}

std::optional<long> QVDashboardDataSource::liveNowSection() const {
    return _showsLiveNow() ? std::optional<long>(0) : std::nullopt;
}

std::optional<long> QVDashboardDataSource::heroSection() const {
    return _showsHero() ? std::optional<long>(long(_showsLiveNow())) : std::nullopt;
}

std::optional<long> QVDashboardDataSource::finishWatchingSection() const {
    return _showsFinishWatching() ? std::optional<long>(long(_showsLiveNow()) + long(_showsHero()))
                                  : std::nullopt;
}

std::shared_ptr<UICollectionViewCell> QVDashboardDataSource::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
    if (indexPath.section == liveNowSection()) {
        auto cell = QVDequeueReusableCell<QVLiveCollectionViewCell>(collectionView, indexPath);
        cell->setupWithTitle(liveBroadcast->title, liveBroadcast->displayName);
        return cell;
    }
    if (indexPath.section == heroSection()) {
        auto cell =
            QVDequeueReusableCell<QVDashboardHeroCollectionViewCell>(collectionView, indexPath);
        cell->setupWithShow(data_->heroItem);
        return cell;
    }
    if (indexPath.section == finishWatchingSection()) {
        auto cell =
            QVDequeueReusableCell<QVFinishWatchingCollectionViewCell>(collectionView, indexPath);
        cell->setupWithDataSource(finishWatchingDataSource_);
        return cell;
    }
    return QVSectionsDataSource::cellForItemAtIndexPath(collectionView, indexPath);
}

long QVDashboardDataSource::numberOfItemsInSection(UICollectionView& collectionView, long section) {
    if (section < baseSectionCount()) {
        return 1;
    }
    return QVSectionsDataSource::numberOfItemsInSection(collectionView, section);
}

long QVDashboardDataSource::numberOfSectionsInCollectionView(UICollectionView& /*collectionView*/) {
    return baseSectionCount() + static_cast<long>(sections_.size());
}

std::optional<CGSize> QVDashboardDataSource::sizeForItemAtIndexPath(
    UICollectionView& collectionView, UICollectionViewLayout& layout,
    const NSIndexPath& indexPath) {
    const CGFloat width = mainScreenWidth();
    if (indexPath.section == liveNowSection()) {
        return CGSizeMake(width, kLiveRowHeight);
    }
    if (indexPath.section == finishWatchingSection()) {
        return CGSizeMake(width, isPhone() ? 0.53 * width : 0.1551976574 * width + 23);
    }
    if (indexPath.section == heroSection()) {
        return CGSizeMake(width, isPhone() ? width : 0.3221 * width);
    }
    return QVSectionsDataSource::sizeForItemAtIndexPath(collectionView, layout, indexPath);
}

std::optional<UIEdgeInsets> QVDashboardDataSource::insetForSectionAtIndex(
    UICollectionView& collectionView, UICollectionViewLayout& layout, long section) {
    if (section == liveNowSection()) {
        return UIEdgeInsetsMake(topInset, 0, 0, 0);
    }
    if (section == heroSection()) {
        return UIEdgeInsetsMake(_showsLiveNow() ? 0 : topInset, 0, 0, 0);
    }
    if (section == finishWatchingSection()) {
        return UIEdgeInsetsMake(0, 0, 0, 0);
    }
    return QVSectionsDataSource::insetForSectionAtIndex(collectionView, layout, section);
}

std::optional<CGSize> QVDashboardDataSource::referenceSizeForHeaderInSection(
    UICollectionView& collectionView, UICollectionViewLayout& layout, long section) {
    auto size =
        QVSectionsDataSource::referenceSizeForHeaderInSection(collectionView, layout, section);
    // With neither a live row nor a hero, the first section's header starts below the header
    // bar: it takes the top inset above its title.
    if (section == 0 && !_showsLiveNow() && !_showsHero() && size && size->height > 0) {
        size->height += topInset;
    }
    return size;
}

void QVDashboardDataSource::didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                     const NSIndexPath& indexPath) {
    if (indexPath.section == finishWatchingSection() || isAnimatingSelection()) {
        return;
    }
    if (indexPath.section == liveNowSection()) {
        const auto delegate = selectionDelegate();
        if (delegate && delegate->respondsToDidSelectLiveBroadcast()) {
            delegate->didSelectLiveBroadcast(liveBroadcast);
        }
        return;
    }
    if (indexPath.section == heroSection()) {
        if (!canReportShowSelection()) {
            return;
        }
        QVAnalyticsHelper::sendAction(QVAnalyticsActionHomepageHeroSelected, nullptr);
        QVSectionsDataSource::didSelectItemAtIndexPath(collectionView, indexPath);
        return;
    }
    _sendAnalyticsEventForShow(showForIndexPath(indexPath), sectionForIndex(indexPath.section));
    QVSectionsDataSource::didSelectItemAtIndexPath(collectionView, indexPath);
}

void QVDashboardDataSource::willDisplayCell(UICollectionView& /*collectionView*/,
                                            UICollectionViewCell& cell,
                                            const NSIndexPath& /*indexPath*/) {
    QVBaseCollectionViewCell::scheduleDidFinishLayingOut(cell);
}

std::shared_ptr<QVSection> QVDashboardDataSource::sectionForIndex(long index) {
    if (index < baseSectionCount()) {
        return nullptr;
    }
    return QVSectionsDataSource::sectionForIndex(index - baseSectionCount());
}

std::shared_ptr<QVShow> QVDashboardDataSource::showForIndexPath(const NSIndexPath& indexPath) {
    if (indexPath.section == heroSection()) {
        return data_->heroItem;
    }
    return QVSectionsDataSource::showForIndexPath(indexPath);
}

bool QVDashboardDataSource::displaysTitleInSection(long section) {
    // The live row and the hero have no header; every section after them has one, whichever
    // of them are missing.
    return section != liveNowSection() && section != heroSection();
}

std::optional<std::string> QVDashboardDataSource::titleForSection(long section) {
    if (section < 0 || section >= baseSectionCount() + static_cast<long>(sections_.size())) {
        return std::nullopt;
    }
    if (section == finishWatchingSection()) {
        return NSLocalizedString("QVDashboard.Section.FinishWatching");
    }
    const auto found = sectionForIndex(section);
    return found ? found->title : std::nullopt;
}

QVSectionHeaderStyle QVDashboardDataSource::styleForSection(long section) {
    return section == finishWatchingSection() ? QVSectionHeaderStyleFinishWatching
                                              : QVSectionHeaderStyleDefault;
}

void QVDashboardDataSource::didSelectShowFromBeltAsSection(
    const std::shared_ptr<QVShow>& show, const std::shared_ptr<QVSection>& section) {
    _sendAnalyticsEventForShow(show, section);
}

void QVDashboardDataSource::_sendAnalyticsEventForShow(
    const std::shared_ptr<QVShow>& show, const std::shared_ptr<QVSection>& section) const {
    if (!section) {
        return;
    }
    const auto& items = section->items;
    const auto item = std::find(items.begin(), items.end(), show);
    const auto& all = sections_;
    const auto belt = std::find(all.begin(), all.end(), section);
    QVAnalyticsHelper::sendAction(
        QVAnalyticsActionHomepageFeaturedSelected,
        {{"show-title", show && show->name ? *show->name : ""},
         {"position", (item - items.begin()) + 1},
         {"belt-position", QVLocalizedFormat("QVDashboard.Analytics.BeltPosition",
                                             std::to_string((belt - all.begin()) + 1))},
         {"belt-name", section->title.value_or("")}});
}

void QVDashboardDataSource::scrollViewDidScroll(UIScrollView& scrollView) {
    const auto delegate = refreshableDelegate.lock();
    if (!delegate) {
        return;
    }
    const CGPoint offset = scrollView.contentOffset();
    delegate->didScrollWithContentOffset(offset);
    if (isDragging_ && offset.y <= -kRefreshPullDistance) {
        delegate->refreshBecamePossible();
    }
}

void QVDashboardDataSource::scrollViewWillBeginDragging(UIScrollView& /*scrollView*/) {
    isDragging_ = true;
}

void QVDashboardDataSource::scrollViewWillEndDragging(UIScrollView& /*scrollView*/,
                                                      CGPoint /*velocity*/,
                                                      CGPoint& targetContentOffset) {
    if (!isDragging_ || targetContentOffset.y != 0) {
        return;
    }
    if (const auto delegate = refreshableDelegate.lock()) {
        delegate->willEndDragging();
    }
}

void QVDashboardDataSource::scrollViewDidEndDragging(UIScrollView& /*scrollView*/,
                                                     bool /*decelerate*/) {
    isDragging_ = false;
}

void QVDashboardDataSource::scrollViewDidEndDecelerating(UIScrollView& /*scrollView*/) {
    if (const auto delegate = refreshableDelegate.lock()) {
        delegate->didEndDeceleration();
    }
}
