/*
 * Drives the home dashboard's vertical collection view. Each setter (dashboard data, user history,
 * live broadcast) stores its value and rebuilds sectionList_, which orders the section kinds.
 * Every layout, cell and selection callback looks up the section's kind there. The three special
 * kinds are answered here, and Service sections go to QVSectionsDataSource. A FinishWatching row
 * hosts its own QVFinishWatchingDataSource, recreated on each history change. Taps report to
 * QVAnalyticsHelper before selection goes on to the base class or the selection delegate.
 */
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

// Sizes here follow the main screen's width, not the collection view's bounds.
CGFloat mainScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

}  // namespace

// Replaces the dashboard and the history together. With no dashboard, no service sections are set
// up.
void QVDashboardDataSource::setupWithDashboardData(std::shared_ptr<QVDashboard> dashboard,
                                                   std::shared_ptr<QVUserHistory> history) {
    data_ = std::move(dashboard);
    _setUserHistory(std::move(history));
    setupWithSections(data_ ? data_->sections : std::vector<std::shared_ptr<QVSection>>{});
    // This runs last because it reads the data, history and sections set just above.
    _buildSections();
}

void QVDashboardDataSource::replaceUserHistory(std::shared_ptr<QVUserHistory> history) {
    _setUserHistory(std::move(history));
    _buildSections();
}

void QVDashboardDataSource::setLiveBroadcast(std::shared_ptr<QVLiveBroadcast> broadcast) {
    liveBroadcast_ = std::move(broadcast);
    _buildSections();
}

// A fresh strip data source is made on each call, so a FinishWatching cell dequeued later gets the
// new videos. The selection delegate is copied at this moment only.
void QVDashboardDataSource::_setUserHistory(std::shared_ptr<QVUserHistory> history) {
    userHistory_ = std::move(history);
    finishWatchingDataSource_ = std::make_shared<QVFinishWatchingDataSource>();
    finishWatchingDataSource_->setupWithVideos(userHistory_ ? std::optional(userHistory_->history)
                                                            : std::nullopt);
    finishWatchingDataSource_->selectionDelegate = selectionDelegate();
}

// The kinds keep a fixed order: LiveNow, Hero, FinishWatching, then the services. For example, a
// phone with a broadcast on air, no hero, two history videos and three dashboard sections gets 0
// LiveNow, 1 FinishWatching (with header), and 2 to 4 Service. Because LiveNow and Hero are added
// only while liveBroadcast_ or data_->heroItem exist, the cell and selection code can dereference
// them without checks.
void QVDashboardDataSource::_buildSections() {
    QVSectionList<Kind> list;
    // The live row is the phone's; a pad shows the broadcast in a banner of the screen's own.
    if (isPhone() && liveBroadcast_) {
        list.add(Kind::LiveNow);
    }
    if (data_ && data_->heroItem) {
        list.add(Kind::Hero);
    }
    if (userHistory_ && !userHistory_->history.empty()) {
        list.addWithHeader(Kind::FinishWatching,
                           NSLocalizedString("QVDashboard.Section.FinishWatching"));
    }
    list.addSections(Kind::Service, sections_);
    sectionList_ = std::move(list);
}

void QVDashboardDataSource::registerWithCollectionView(UICollectionView& collectionView) {
    QVSectionsDataSource::registerWithCollectionView(collectionView);
    _registerCellNib<QVDashboardHeroCollectionViewCell>(collectionView);
    _registerCellNib<QVFinishWatchingCollectionViewCell>(collectionView);
    _registerCellNib<QVLiveCollectionViewCell>(collectionView);
    // The base's registration runs first, then the dashboard's own nibs, before the view is
    // attached vertically.
    _driveCollectionView(collectionView, UICollectionViewScrollDirection::Vertical);
}

std::shared_ptr<UICollectionViewCell> QVDashboardDataSource::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
    // A section index the list does not know is treated as Service and handed to the base.
    switch (sectionList_.kindAt(indexPath.section).value_or(Kind::Service)) {
        case Kind::LiveNow: {
            auto cell = QVDequeueReusableCell<QVLiveCollectionViewCell>(collectionView, indexPath);
            cell->setupWithTitle(liveBroadcast_->title, liveBroadcast_->displayName);
            return cell;
        }
        case Kind::Hero: {
            auto cell =
                QVDequeueReusableCell<QVDashboardHeroCollectionViewCell>(collectionView, indexPath);
            cell->setupWithShow(data_->heroItem);
            return cell;
        }
        case Kind::FinishWatching: {
            auto cell = QVDequeueReusableCell<QVFinishWatchingCollectionViewCell>(collectionView,
                                                                                  indexPath);
            // The strip cell is given the whole finish-watching data source; its videos are not
            // handed over one by one.
            cell->setupWithDataSource(finishWatchingDataSource_);
            return cell;
        }
        case Kind::Service:
            break;
    }
    return QVSectionsDataSource::cellForItemAtIndexPath(collectionView, indexPath);
}

long QVDashboardDataSource::numberOfItemsInSection(UICollectionView& collectionView, long section) {
    // LiveNow, Hero and FinishWatching are each a single item filling the row. Only service
    // sections have several items.
    if (sectionList_.kindAt(section).value_or(Kind::Service) != Kind::Service) {
        return 1;
    }
    return QVSectionsDataSource::numberOfItemsInSection(collectionView, section);
}

long QVDashboardDataSource::numberOfSectionsInCollectionView(UICollectionView& /*collectionView*/) {
    return sectionList_.count();
}

std::optional<CGSize> QVDashboardDataSource::sizeForItemAtIndexPath(
    UICollectionView& collectionView, UICollectionViewLayout& layout,
    const NSIndexPath& indexPath) {
    // Worked sizes for a 375-point phone: the live row is 375×72, the hero is square at 375×375,
    // and finish-watching is 0.53×375 = 198.75 high. On a 1024-point pad the hero is about 329.8
    // high.
    const CGFloat width = mainScreenWidth();
    switch (sectionList_.kindAt(indexPath.section).value_or(Kind::Service)) {
        case Kind::LiveNow:
            return CGSizeMake(width, kLiveRowHeight);
        case Kind::Hero:
            return CGSizeMake(width, isPhone() ? width : kPadHeroAspect * width);
        case Kind::FinishWatching:
            return CGSizeMake(width, isPhone()
                                         ? kPhoneFinishWatchingAspect * width
                                         : kPadFinishWatchingStripAspect * width +
                                               QVFinishWatchingCollectionViewCell::kPadTopSpacing);
        case Kind::Service:
            break;
    }
    return QVSectionsDataSource::sizeForItemAtIndexPath(collectionView, layout, indexPath);
}

std::optional<UIEdgeInsets> QVDashboardDataSource::insetForSectionAtIndex(
    UICollectionView& collectionView, UICollectionViewLayout& layout, long section) {
    switch (sectionList_.kindAt(section).value_or(Kind::Service)) {
        case Kind::LiveNow:
        case Kind::Hero:
            // The first of them starts below the header bar.
            return UIEdgeInsetsMake(section == 0 ? topInset : 0, 0, 0, 0);
        // The strip is flush on every side. When it is the first section, its header carries the
        // top inset instead.
        case Kind::FinishWatching:
            return UIEdgeInsetsMake(0, 0, 0, 0);
        case Kind::Service:
            break;
    }
    return QVSectionsDataSource::insetForSectionAtIndex(collectionView, layout, section);
}

std::optional<CGSize> QVDashboardDataSource::referenceSizeForHeaderInSection(
    UICollectionView& collectionView, UICollectionViewLayout& layout, long section) {
    auto size =
        QVSectionsDataSource::referenceSizeForHeaderInSection(collectionView, layout, section);
    // A first section with a header (neither a live row nor a hero above it) starts below the
    // header bar: it takes the top inset above its title.
    if (section == 0 && size && size->height > 0) {
        // For example, a 40-point header with a 64-point topInset becomes 104 high.
        size->height += topInset;
    }
    return size;
}

void QVDashboardDataSource::didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                     const NSIndexPath& indexPath) {
    // While the base reports a selection animation running, further taps are ignored.
    if (isAnimatingSelection()) {
        return;
    }
    switch (sectionList_.kindAt(indexPath.section).value_or(Kind::Service)) {
        case Kind::FinishWatching:
            // The row itself has no action. Its items are tapped inside the strip's own collection
            // view.
            return;
        case Kind::LiveNow:
            if (const auto delegate = selectionDelegate();
                delegate && delegate->respondsToDidSelectLiveBroadcast()) {
                delegate->didSelectLiveBroadcast(liveBroadcast_);
            }
            return;
        case Kind::Hero:
            // The hero reports only when the base allows a show selection. It then sends a
            // parameterless hero action before the base's usual selection.
            if (!canReportShowSelection()) {
                return;
            }
            QVAnalyticsHelper::sendAction(QVAnalyticsAction::HomepageHeroSelected, nullptr);
            QVSectionsDataSource::didSelectItemAtIndexPath(collectionView, indexPath);
            return;
        case Kind::Service:
            break;
    }
    // Service taps send the featured action for the tapped show and its section, then continue
    // with the base's selection.
    _sendAnalyticsEventForShow(showForIndexPath(indexPath), sectionForIndex(indexPath.section));
    QVSectionsDataSource::didSelectItemAtIndexPath(collectionView, indexPath);
}

void QVDashboardDataSource::willDisplayCell(UICollectionView& /*collectionView*/,
                                            UICollectionViewCell& cell,
                                            const NSIndexPath& /*indexPath*/) {
    // Each cell gets its finished-layout pass scheduled as it comes on screen, whatever its kind.
    QVBaseCollectionViewCell::scheduleDidFinishLayingOut(cell);
}

// The index is into the dashboard's section list, which puts the special sections ahead of the
// services, not into sections_.
std::shared_ptr<QVSection> QVDashboardDataSource::sectionForIndex(long index) {
    return sectionList_.sectionAt(index);
}

std::shared_ptr<QVShow> QVDashboardDataSource::showForIndexPath(const NSIndexPath& indexPath) {
    if (sectionList_.kindAt(indexPath.section) == Kind::Hero) {
        // Hero exists only while data_->heroItem does, so data_ is set here.
        return data_->heroItem;
    }
    return QVSectionsDataSource::showForIndexPath(indexPath);
}

bool QVDashboardDataSource::displaysTitleInSection(long section) {
    // Headers and titles follow the list. In practice only FinishWatching and services carrying a
    // title get a header.
    return sectionList_.hasHeaderAt(section);
}

std::optional<std::string> QVDashboardDataSource::titleForSection(long section) {
    return sectionList_.titleAt(section);
}

QVSectionHeaderStyle QVDashboardDataSource::styleForSection(long section) {
    return sectionList_.kindAt(section) == Kind::FinishWatching
               ? QVSectionHeaderStyle::FinishWatching
               : QVSectionHeaderStyle::Default;
}

void QVDashboardDataSource::didSelectShowFromBeltAsSection(
    const std::shared_ptr<QVShow>& show, const std::shared_ptr<QVSection>& section) {
    _sendAnalyticsEventForShow(show, section);
}

// A missing section sends nothing. Positions are 1-based, so the third show of the second belt
// sends position 3 and a belt position formatted from "2". A show without a name sends an empty
// title, and an untitled section sends an empty belt name.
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
        QVAnalyticsAction::HomepageFeaturedSelected,
        {{"show-title", show && show->name ? *show->name : ""},
         {"position", (item - items.begin()) + 1},
         {"belt-position", QVLocalizedFormat("QVDashboard.Analytics.BeltPosition",
                                             std::to_string((belt - all.begin()) + 1))},
         {"belt-name", section->title.value_or("")}});
}
