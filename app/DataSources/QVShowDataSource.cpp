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
    show = std::move(placeholder);
    showPage = nullptr;
    setupWithSections({});
}

void QVShowDataSource::setupWithShowPage(std::shared_ptr<QVSingleShow> page) {
    show = page ? page->show : nullptr;
    showPage = std::move(page);
    setupWithSections(showPage ? showPage->sections : std::vector<std::shared_ptr<QVSection>>{});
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

void QVShowDataSource::_animateEpisodesSection(UICollectionView& collectionView) const {
    auto* layout = dynamic_cast<QVCellAnimationCellectionViewFlowLayout*>(
        collectionView.collectionViewLayout().get());
    if (layout && _episodeCount() > 0) {
        layout->sectionsToAnimate = {1};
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

bool QVShowDataSource::_hasExtras() const {
    return show && !show->extras.empty();
}

std::optional<long> QVShowDataSource::heroSection() const {
    return show ? std::optional<long>(0) : std::nullopt;
}

std::optional<long> QVShowDataSource::episodesSection() const {
    return _episodeCount() > 0 ? std::optional<long>(1) : std::nullopt;
}

std::optional<long> QVShowDataSource::extrasSection() const {
    return _hasExtras() ? std::optional<long>(_episodeCount() > 0 ? 2 : 1) : std::nullopt;
}

long QVShowDataSource::baseSectionCount() const {
    return long(show != nullptr) + long(_episodeCount() > 0) + long(_hasExtras());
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
    const long section = *episodesSection();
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
        [weak = std::weak_ptr<QVShowDataSource>(self)](bool) {
            const auto strong = weak.lock();
            if (!strong) {
                return;
            }
            strong->isUpdatingEpisodes_ = false;
            if (strong->adFailureDuringUpdate_) {
                strong->adFailureDuringUpdate_.reset();
                strong->hasAd = false;
                if (const auto view = strong->collectionViewWeakReference.lock()) {
                    view->reloadData();
                }
            }
        });
}

long QVShowDataSource::numberOfSectionsInCollectionView(UICollectionView& /*collectionView*/) {
    return baseSectionCount() + static_cast<long>(sections_.size());
}

long QVShowDataSource::numberOfItemsInSection(UICollectionView& collectionView, long section) {
    if (section == episodesSection() && isPhone()) {
        return numberOfEpisodeRows();
    }
    if (section < baseSectionCount()) {
        return 1;
    }
    return QVSectionsDataSource::numberOfItemsInSection(collectionView, section);
}

std::shared_ptr<UICollectionViewCell> QVShowDataSource::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
    if (indexPath.section == heroSection()) {
        auto cell = QVDequeueReusableCell<QVShowHeroCollectionViewCell>(collectionView, indexPath);
        const auto weak = std::weak_ptr<QVShowDataSource>(sharedAs<QVShowDataSource>());
        cell->setupWithShow(show, [weak](const std::shared_ptr<QVVideoObject>& video) {
            if (const auto strong = weak.lock()) {
                QVSelectVideo(strong->selectionDelegate(), video);
            }
        });
        return cell;
    }
    if (indexPath.section == extrasSection()) {
        auto cell =
            QVDequeueReusableCell<QVShowExtrasCollectionViewCell>(collectionView, indexPath);
        cell->setupWithDataSource(extrasDataSource);
        return cell;
    }
    if (indexPath.section != episodesSection()) {
        return QVSectionsDataSource::cellForItemAtIndexPath(collectionView, indexPath);
    }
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
    if (indexPath.section == heroSection()) {
        return QVStyleHelper::showHeroCellSizeDisplayingImage(show->images &&
                                                              show->images->showHero);
    }
    if (indexPath.section == episodesSection()) {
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
        return CGSizeMake(width, QVScreenSizeHelper::screenSize() == QVScreenSizeSmall ? 111 : 118);
    }
    if (indexPath.section == extrasSection()) {
        if (isPhone()) {
            return CGSizeMake(width, width * 0.78);
        }
        const bool regular = QVScreenSizeHelper::screenSize() == QVScreenSizeRegular;
        return CGSizeMake(width, (width / 2.1) * (regular ? 0.75 : 0.73));
    }
    return QVSectionsDataSource::sizeForItemAtIndexPath(collectionView, layout, indexPath);
}

std::optional<UIEdgeInsets> QVShowDataSource::insetForSectionAtIndex(
    UICollectionView& collectionView, UICollectionViewLayout& layout, long section) {
    if (section < baseSectionCount()) {
        return UIEdgeInsetsZero;
    }
    return QVSectionsDataSource::insetForSectionAtIndex(collectionView, layout, section);
}

std::optional<CGFloat> QVShowDataSource::minimumLineSpacingForSectionAtIndex(
    UICollectionView& collectionView, UICollectionViewLayout& layout, long section) {
    if (section < baseSectionCount()) {
        return 0;
    }
    return QVSectionsDataSource::minimumLineSpacingForSectionAtIndex(collectionView, layout,
                                                                     section);
}

void QVShowDataSource::didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                const NSIndexPath& indexPath) {
    if (indexPath.section == heroSection() || indexPath.section == extrasSection()) {
        return;
    }
    if (indexPath.section == episodesSection()) {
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
                QVSelectVideo(
                    selectionDelegate(),
                    show->episodes.at(static_cast<std::size_t>(episodeIndexOfRow(indexPath.item))));
                return;
        }
    }
    // The analytics action only for a tap that opens a show.
    if (!canReportShowSelection() || !showForIndexPath(indexPath)) {
        return;
    }
    QVSectionsDataSource::didSelectItemAtIndexPath(collectionView, indexPath);
    QVAnalyticsHelper::sendAction(QVAnalyticsActionOtherShowSelected, nullptr);
}

void QVShowDataSource::willDisplayCell(UICollectionView& /*collectionView*/,
                                       UICollectionViewCell& cell,
                                       const NSIndexPath& /*indexPath*/) {
    QVBaseCollectionViewCell::scheduleDidFinishLayingOut(cell);
}

std::shared_ptr<QVSection> QVShowDataSource::sectionForIndex(long index) {
    if (index < baseSectionCount()) {
        return nullptr;
    }
    return QVSectionsDataSource::sectionForIndex(index - baseSectionCount());
}

bool QVShowDataSource::displaysTitleInSection(long section) {
    return section > 0;
}

std::optional<std::string> QVShowDataSource::titleForSection(long section) {
    if (section == episodesSection()) {
        return NSLocalizedString("QVShowPage.Section.Title.Episodes");
    }
    if (section == extrasSection()) {
        return NSLocalizedString("QVShowPage.Section.Title.Extras");
    }
    const auto found = sectionForIndex(section);
    return found ? found->title : std::nullopt;
}

QVSectionHeaderStyle QVShowDataSource::styleForSection(long section) {
    if (section == heroSection()) {
        return QVSectionHeaderStyleDefault;
    }
    if (section == episodesSection()) {
        return QVSectionHeaderStyleEpisodes;
    }
    if (section == extrasSection()) {
        return QVSectionHeaderStyleExtras;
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
