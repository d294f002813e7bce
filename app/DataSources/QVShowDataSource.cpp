#include "app/DataSources/QVShowDataSource.h"

#include <algorithm>
#include <cmath>

#include "app/DataSources/QVExtrasDataSource.h"
#include "app/DataSources/QVShowEpisodesDataSource.h"
#include "app/DataSources/QVVideoSelection.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVReuseIdentifier.h"
#include "app/Views/Sections/QVCellAnimationCellectionViewFlowLayout.h"
#include "app/Views/Show/QVAdCell.h"
#include "app/Views/Show/QVShowEpisodeCollectionViewCell.h"
#include "app/Views/Show/QVShowEpisodesCollectionViewCell.h"
#include "app/Views/Show/QVShowExtrasCollectionViewCell.h"
#include "app/Views/Show/QVShowHeroCollectionViewCell.h"
#include "app/Views/Show/QVShowMoreEpisodesCollectionViewCell.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIScreen.h"
#include "platform/foundation/Weakly.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"
#include "shared/Models/QVImageSet.h"
#include "shared/Models/QVSingleShow.h"

namespace {

CGFloat mainScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

}  // namespace

QVShowDataSource::QVShowDataSource() {
    invalidateAdRequest();
}

void QVShowDataSource::setupWithShow(std::shared_ptr<QVShow> placeholder) {
    ++pageNumber_;
    _endEpisodesUpdate();
    show = std::move(placeholder);
    showPage = nullptr;
    setupWithSections({});
    _buildSections();
}

void QVShowDataSource::setupWithShowPage(std::shared_ptr<QVSingleShow> page) {
    ++pageNumber_;
    _endEpisodesUpdate();
    show = page ? page->show : nullptr;
    showPage = std::move(page);
    setupWithSections(showPage ? showPage->sections : std::vector<std::shared_ptr<QVSection>>{});
    _buildSections();
    isShowingAllEpisodes = episodesToDisplay >= static_cast<unsigned long>(_episodeCount());
    extrasDataSource = std::make_shared<QVExtrasDataSource>();
    extrasDataSource->selectionDelegate = selectionDelegate();
    extrasDataSource->setupForShow(
        show, show ? show->extras : std::vector<std::shared_ptr<QVVideoObject>>{});
    episodesDataSource = std::make_shared<QVShowEpisodesDataSource>();
    episodesDataSource->selectionDelegate = selectionDelegate();
    episodesDataSource->setupWithShow(showPage);
    if (const auto collectionView = collectionViewWeakReference.lock()) {
        _animateEpisodesSection(*collectionView);
    }
}

void QVShowDataSource::registerWithCollectionView(UICollectionView& collectionView) {
    QVSectionsDataSource::registerWithCollectionView(collectionView);
    collectionViewWeakReference = collectionView.sharedAs<UICollectionView>();
    _registerCellNib<QVShowHeroCollectionViewCell>(collectionView);
    _registerCellNib<QVShowEpisodesCollectionViewCell>(collectionView);
    _registerCellNib<QVShowEpisodeCollectionViewCell>(collectionView);
    _registerCellNib<QVShowExtrasCollectionViewCell>(collectionView);
    _registerCellNib<QVAdCell>(collectionView);
    _registerCellNib<QVShowMoreEpisodesCollectionViewCell>(collectionView);
    _driveCollectionView(collectionView, UICollectionViewScrollDirection::Vertical);
    _animateEpisodesSection(collectionView);
}

void QVShowDataSource::_buildSections() {
    QVSectionList<Kind> list;
    if (show) {
        list.add(Kind::Hero);
    }
    if (_episodeCount() > 0) {
        list.addWithHeader(Kind::Episodes, NSLocalizedString("QVShowPage.Section.Title.Episodes"));
    }
    if (show && !show->extras.empty()) {
        list.addWithHeader(Kind::Extras, NSLocalizedString("QVShowPage.Section.Title.Extras"));
    }
    list.addSections(Kind::Further, sections_);
    sectionList_ = std::move(list);
}

void QVShowDataSource::_animateEpisodesSection(UICollectionView& collectionView) const {
    auto* layout = dynamic_cast<QVCellAnimationCellectionViewFlowLayout*>(
        collectionView.collectionViewLayout().get());
    const auto episodes = sectionList_.indexOf(Kind::Episodes);
    if (layout && episodes) {
        layout->sectionsToAnimate = {*episodes};
    }
}

void QVShowDataSource::selectVideoWithId(const std::string& videoId) {
    if (!showPage || !show) {
        return;
    }
    const auto matches = [&videoId](const std::shared_ptr<QVVideoObject>& video) {
        return video && video->videoId == videoId;
    };
    auto found = std::find_if(show->episodes.begin(), show->episodes.end(), matches);
    if (found == show->episodes.end()) {
        found = std::find_if(show->extras.begin(), show->extras.end(), matches);
        if (found == show->extras.end()) {
            return;
        }
    }
    QVSelectVideo(selectionDelegate(), *found);
}

void QVShowDataSource::invalidateAdRequest() {
    hasAd = true;
    adRequestShouldBeReloaded = true;
}

long QVShowDataSource::_episodeCount() const {
    return show ? static_cast<long>(show->episodes.size()) : 0;
}

long QVShowDataSource::numberOfEpisodeRows() const {
    const auto count = static_cast<unsigned long>(_episodeCount());
    if (episodesToDisplay < count) {
        return static_cast<long>(episodesToDisplay) + _adRows() + 1;
    }
    return static_cast<long>(count) + _adRows();
}

QVShowDataSource::EpisodeRow QVShowDataSource::kindOfEpisodeRow(long item) const {
    if (hasAd && item == 1) {
        return EpisodeRow::Ad;
    }
    // The "more" row is the last of this data source's rows, whatever the collection view is
    // still counting during an update.
    const bool paged = episodesToDisplay < static_cast<unsigned long>(_episodeCount());
    if (paged && item == numberOfEpisodeRows() - 1) {
        return EpisodeRow::More;
    }
    return EpisodeRow::Episode;
}

long QVShowDataSource::episodeIndexOfRow(long item) const {
    return item == 0 ? 0 : item - _adRows();
}

bool QVShowDataSource::hidesDividerOfRow(long item) const {
    if (item == 0 && hasAd) {
        return true;
    }
    if (kindOfEpisodeRow(item) == EpisodeRow::More) {
        return true;
    }
    if (isShowingAllEpisodes) {
        return false;
    }
    return episodeIndexOfRow(item) == static_cast<long>(episodesToDisplay) - 1;
}

void QVShowDataSource::showMoreEpisodes(UICollectionView& collectionView) {
    const auto episodes = sectionList_.indexOf(Kind::Episodes);
    if (!episodes) {
        return;
    }
    const long section = *episodes;
    const long moreRow = numberOfEpisodeRows() - 1;
    const long end = _episodeCount() + _adRows();
    std::vector<NSIndexPath> inserted;
    for (long item = moreRow; item < end && inserted.size() < kEpisodesPerPage; ++item) {
        inserted.push_back({section, item});
    }
    episodesToDisplay += inserted.size();
    isUpdatingEpisodes_ = true;
    const auto self = sharedAs<QVShowDataSource>();
    collectionView.performBatchUpdates(
        [&] {
            if (inserted.size() < kEpisodesPerPage ||
                episodesToDisplay == static_cast<unsigned long>(_episodeCount())) {
                isShowingAllEpisodes = true;
                inserted.pop_back();
            }
            collectionView.reloadItemsAtIndexPaths({{section, moreRow - 1}, {section, moreRow}});
            collectionView.insertItemsAtIndexPaths(inserted);
        },
        weakly(self, [page = pageNumber_](QVShowDataSource& source, bool) {
            // A newer page has ended this update already.
            if (page != source.pageNumber_ || !source._endEpisodesUpdate()) {
                return;
            }
            if (const auto view = source.collectionViewWeakReference.lock()) {
                view->reloadData();
            }
        }));
}

bool QVShowDataSource::_endEpisodesUpdate() {
    isUpdatingEpisodes_ = false;
    if (!adFailureDuringUpdate_) {
        return false;
    }
    adFailureDuringUpdate_.reset();
    hasAd = false;
    return true;
}

long QVShowDataSource::numberOfSectionsInCollectionView(UICollectionView& /*collectionView*/) {
    return sectionList_.count();
}

long QVShowDataSource::numberOfItemsInSection(UICollectionView& collectionView, long section) {
    const auto kind = sectionList_.kindAt(section);
    if (!kind) {
        return 0;
    }
    switch (*kind) {
        case Kind::Hero:
        case Kind::Extras:
            return 1;
        case Kind::Episodes:
            return isPhone() ? numberOfEpisodeRows() : 1;
        case Kind::Further:
            break;
    }
    return QVSectionsDataSource::numberOfItemsInSection(collectionView, section);
}

std::shared_ptr<UICollectionViewCell> QVShowDataSource::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
    const auto kind = sectionList_.kindAt(indexPath.section);
    if (!kind) {
        return QVSectionsDataSource::cellForItemAtIndexPath(collectionView, indexPath);
    }
    switch (*kind) {
        case Kind::Hero: {
            auto cell =
                QVDequeueReusableCell<QVShowHeroCollectionViewCell>(collectionView, indexPath);
            cell->setupWithShow(show, weakly(sharedAs<QVShowDataSource>(),
                                             [](QVShowDataSource& source,
                                                const std::shared_ptr<QVVideoObject>& video) {
                                                 QVSelectVideo(source.selectionDelegate(), video);
                                             }));
            return cell;
        }
        case Kind::Episodes:
            return _episodesCell(collectionView, indexPath);
        case Kind::Extras: {
            auto cell =
                QVDequeueReusableCell<QVShowExtrasCollectionViewCell>(collectionView, indexPath);
            cell->setupWithDataSource(extrasDataSource);
            return cell;
        }
        case Kind::Further:
            break;
    }
    return QVSectionsDataSource::cellForItemAtIndexPath(collectionView, indexPath);
}

std::shared_ptr<UICollectionViewCell> QVShowDataSource::_episodesCell(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
    if (!isPhone()) {
        auto cell =
            QVDequeueReusableCell<QVShowEpisodesCollectionViewCell>(collectionView, indexPath);
        episodesDataSource->adBannerDelegate = cell;
        cell->setupWithDataSource(episodesDataSource);
        return cell;
    }
    switch (kindOfEpisodeRow(indexPath.item)) {
        case EpisodeRow::Ad: {
            auto cell = QVDequeueReusableCell<QVAdCell>(collectionView, indexPath);
            cell->requestAdForPage(sharedAs<QVShowDataSource>(), adRequestShouldBeReloaded,
                                   showPage);
            return cell;
        }
        case EpisodeRow::More:
            return QVDequeueReusableCell<QVShowMoreEpisodesCollectionViewCell>(collectionView,
                                                                               indexPath);
        case EpisodeRow::Episode:
            break;
    }
    auto cell = QVDequeueReusableCell<QVShowEpisodeCollectionViewCell>(collectionView, indexPath);
    const auto& episode =
        show->episodes.at(static_cast<std::size_t>(episodeIndexOfRow(indexPath.item)));
    episode->history =
        QVContentDataManager::currentProgressForVideoWithId(episode->videoId.value_or(""));
    cell->setupWithShowName(show->name.value_or(""), episode,
                            QVMoreInformationCallback(selectionDelegate(), false),
                            hidesDividerOfRow(indexPath.item));
    return cell;
}

std::optional<CGSize> QVShowDataSource::sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                               UICollectionViewLayout& layout,
                                                               const NSIndexPath& indexPath) {
    const CGFloat width = mainScreenWidth();
    switch (sectionList_.kindAt(indexPath.section).value_or(Kind::Further)) {
        case Kind::Hero:
            return QVStyleHelper::showHeroCellSizeDisplayingImage(show->images &&
                                                                  show->images->showHero);
        case Kind::Episodes:
            if (!isPhone()) {
                return CGSizeMake(collectionView.frame().size.width,
                                  QVStyleHelper::showEpisodeIPadCellHeight());
            }
            switch (kindOfEpisodeRow(indexPath.item)) {
                case EpisodeRow::Ad:
                    return CGSizeMake(width, kAdRowHeight);
                case EpisodeRow::More:
                    return CGSizeMake(width, kMoreRowHeight);
                case EpisodeRow::Episode:
                    break;
            }
            return CGSizeMake(width,
                              QVScreenSizeHelper::screenSize() == QVScreenSizeSmall ? 111 : 118);
        case Kind::Extras: {
            if (isPhone()) {
                return CGSizeMake(width, width * 0.78);
            }
            const bool regular = QVScreenSizeHelper::screenSize() == QVScreenSizeRegular;
            return CGSizeMake(width, (width / 2.1) * (regular ? 0.75 : 0.73));
        }
        case Kind::Further:
            break;
    }
    return QVSectionsDataSource::sizeForItemAtIndexPath(collectionView, layout, indexPath);
}

bool QVShowDataSource::_isFurtherSection(long section) const {
    return sectionList_.kindAt(section).value_or(Kind::Further) == Kind::Further;
}

std::optional<UIEdgeInsets> QVShowDataSource::insetForSectionAtIndex(
    UICollectionView& collectionView, UICollectionViewLayout& layout, long section) {
    if (!_isFurtherSection(section)) {
        return UIEdgeInsetsZero;
    }
    return QVSectionsDataSource::insetForSectionAtIndex(collectionView, layout, section);
}

std::optional<CGFloat> QVShowDataSource::minimumLineSpacingForSectionAtIndex(
    UICollectionView& collectionView, UICollectionViewLayout& layout, long section) {
    if (!_isFurtherSection(section)) {
        return 0;
    }
    return QVSectionsDataSource::minimumLineSpacingForSectionAtIndex(collectionView, layout,
                                                                     section);
}

void QVShowDataSource::didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                const NSIndexPath& indexPath) {
    switch (sectionList_.kindAt(indexPath.section).value_or(Kind::Further)) {
        case Kind::Hero:
        case Kind::Extras:
            return;
        case Kind::Episodes:
            if (!isPhone()) {
                return;
            }
            switch (kindOfEpisodeRow(indexPath.item)) {
                case EpisodeRow::More:
                    showMoreEpisodes(collectionView);
                    return;
                case EpisodeRow::Ad:
                    return;
                case EpisodeRow::Episode:
                    QVSelectVideo(selectionDelegate(), show->episodes.at(static_cast<std::size_t>(
                                                           episodeIndexOfRow(indexPath.item))));
                    return;
            }
            return;
        case Kind::Further:
            break;
    }
    // The analytics action only for a tap that opens a show.
    if (!canReportShowSelection() || !showForIndexPath(indexPath)) {
        return;
    }
    QVSectionsDataSource::didSelectItemAtIndexPath(collectionView, indexPath);
    QVAnalyticsHelper::sendAction(QVAnalyticsAction::OtherShowSelected, nullptr);
}

void QVShowDataSource::willDisplayCell(UICollectionView& /*collectionView*/,
                                       UICollectionViewCell& cell,
                                       const NSIndexPath& /*indexPath*/) {
    QVBaseCollectionViewCell::scheduleDidFinishLayingOut(cell);
}

std::shared_ptr<QVSection> QVShowDataSource::sectionForIndex(long index) {
    return sectionList_.sectionAt(index);
}

bool QVShowDataSource::displaysTitleInSection(long section) {
    return sectionList_.hasHeaderAt(section);
}

std::optional<std::string> QVShowDataSource::titleForSection(long section) {
    return sectionList_.titleAt(section);
}

QVSectionHeaderStyle QVShowDataSource::styleForSection(long section) {
    switch (sectionList_.kindAt(section).value_or(Kind::Further)) {
        case Kind::Hero:
            return QVSectionHeaderStyleDefault;
        case Kind::Episodes:
            return QVSectionHeaderStyleEpisodes;
        case Kind::Extras:
            return QVSectionHeaderStyleExtras;
        case Kind::Further:
            break;
    }
    return QVSectionHeaderStyleShowSection;
}

void QVShowDataSource::scrollViewDidScroll(UIScrollView& scrollView) {
    const CGPoint offset = scrollView.contentOffset();
    const CGFloat y = offset.y;
    if (const auto delegate = showsScrollDelegate.lock()) {
        if (y > lastScrollPosition) {
            delegate->didScrollDown();
        } else if (y < kHeaderThreshold) {
            delegate->didScrollToTop();
        } else if (std::trunc(y) + scrollView.frame().size.height <
                   std::trunc(scrollView.contentSize().height)) {
            // Not while bouncing at the bottom.
            delegate->didScrollUp();
        }
    }
    lastScrollPosition = y;
    if (const auto delegate = refreshableDelegate.lock()) {
        delegate->didScrollWithContentOffset(offset);
        if (isDragging && y <= -kRefreshPullDistance) {
            delegate->refreshBecamePossible();
        }
    }
}

void QVShowDataSource::scrollViewWillBeginDragging(UIScrollView& /*scrollView*/) {
    isDragging = true;
}

void QVShowDataSource::scrollViewWillEndDragging(UIScrollView& /*scrollView*/, CGPoint /*velocity*/,
                                                 CGPoint& targetContentOffset) {
    if (!isDragging || targetContentOffset.y != 0) {
        return;
    }
    if (const auto delegate = refreshableDelegate.lock()) {
        delegate->willEndDragging();
    }
}

void QVShowDataSource::scrollViewDidEndDragging(UIScrollView& /*scrollView*/, bool /*decelerate*/) {
    isDragging = false;
}

void QVShowDataSource::scrollViewDidEndDecelerating(UIScrollView& /*scrollView*/) {
    if (const auto delegate = refreshableDelegate.lock()) {
        delegate->didEndDeceleration();
    }
}

void QVShowDataSource::didFailToReceiveAdWithError(AdBannerView& bannerView, const NSError& error) {
    if (isUpdatingEpisodes_) {
        // Reloading in the middle of the paging update would mix two updates: the row goes
        // when it ends.
        adFailureDuringUpdate_ = error;
        return;
    }
    hasAd = false;
    if (const auto delegate = adBannerDelegate.lock()) {
        delegate->didFailToReceiveAdWithError(bannerView, error);
    }
}
