/*
 * Lays out a show page as sections of four kinds: a hero cell, the episodes, the extras, and then
 * the page's further sections, which the base sections data source serves. _buildSections fixes
 * that order, and sectionList_ maps each collection section to its kind. Every data source, layout
 * and selection call asks for the kind first and passes Further or unknown sections to the base
 * class. On a phone each episode is its own row, with an optional ad row at item 1 and a "more"
 * row that pages in further episodes through a batch update; on other devices a single cell hosts
 * a separate episodes data source. An ad failure that arrives during that update is held until the
 * update ends.
 */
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

// Starts a new page and ends any paging update still running, then shows the placeholder with no
// further sections. Only the hero, episodes and extras that the placeholder itself carries appear.
void QVShowDataSource::setupWithShow(std::shared_ptr<QVShow> placeholder) {
    pages_.start();
    _endEpisodesUpdate();
    show_ = std::move(placeholder);
    showPage_ = nullptr;
    setupWithSections({});
    _buildSections();
}

// The order matters here. setupWithSections runs before _buildSections, which appends sections_ as
// the Further sections. The child data sources copy the selection delegate that is current at this
// moment.
void QVShowDataSource::setupWithShowPage(std::shared_ptr<QVSingleShow> page) {
    pages_.start();
    _endEpisodesUpdate();
    show_ = page ? page->show : nullptr;
    showPage_ = std::move(page);
    setupWithSections(showPage_ ? showPage_->sections : std::vector<std::shared_ptr<QVSection>>{});
    _buildSections();
    // When the page has no more episodes than are already displayed, no "more" row is offered.
    isShowingAllEpisodes_ = episodesToDisplay_ >= static_cast<unsigned long>(_episodeCount());
    extrasDataSource_ = std::make_shared<QVExtrasDataSource>();
    extrasDataSource_->selectionDelegate = selectionDelegate();
    extrasDataSource_->setupForShow(
        show_, show_ ? show_->extras : std::vector<std::shared_ptr<QVVideoObject>>{});
    episodesDataSource_ = std::make_shared<QVShowEpisodesDataSource>();
    episodesDataSource_->setSelectionDelegate(selectionDelegate());
    episodesDataSource_->setupWithShow(showPage_);
    // The episodes section's index can move when the section list changes, so the layout is
    // pointed at it again once a collection view is registered.
    if (const auto collectionView = collectionView_.lock()) {
        _animateEpisodesSection(*collectionView);
    }
}

void QVShowDataSource::registerWithCollectionView(UICollectionView& collectionView) {
    QVSectionsDataSource::registerWithCollectionView(collectionView);
    // Kept weakly so that later page setups and the end of a paging update can reach the view
    // without owning it.
    collectionView_ = collectionView.sharedAs<UICollectionView>();
    _registerCellNib<QVShowHeroCollectionViewCell>(collectionView);
    _registerCellNib<QVShowEpisodesCollectionViewCell>(collectionView);
    _registerCellNib<QVShowEpisodeCollectionViewCell>(collectionView);
    _registerCellNib<QVShowExtrasCollectionViewCell>(collectionView);
    _registerCellNib<QVAdCell>(collectionView);
    _registerCellNib<QVShowMoreEpisodesCollectionViewCell>(collectionView);
    _driveCollectionView(collectionView, UICollectionViewScrollDirection::Vertical);
    _animateEpisodesSection(collectionView);
}

// Sections are numbered in the order added. For example, a show with episodes, no extras and two
// page sections gets the hero at 0, the episodes at 1 and the further sections after them. With no
// show there is neither a hero nor an episodes section.
void QVShowDataSource::_buildSections() {
    QVSectionList<Kind> list;
    if (show_) {
        list.add(Kind::Hero);
    }
    if (_episodeCount() > 0) {
        list.addWithHeader(Kind::Episodes, NSLocalizedString("QVShowPage.Section.Title.Episodes"));
    }
    if (show_ && !show_->extras.empty()) {
        list.addWithHeader(Kind::Extras, NSLocalizedString("QVShowPage.Section.Title.Extras"));
    }
    list.addSections(Kind::Further, sections_);
    sectionList_ = std::move(list);
}

// Only a layout of the animating flow class takes part. When there is no episodes section, the
// layout's earlier sectionsToAnimate is left as it was.
void QVShowDataSource::_animateEpisodesSection(UICollectionView& collectionView) const {
    auto* layout = dynamic_cast<QVCellAnimationCellectionViewFlowLayout*>(
        collectionView.collectionViewLayout().get());
    const auto episodes = sectionList_.indexOf(Kind::Episodes);
    if (layout && episodes) {
        layout->sectionsToAnimate = {*episodes};
    }
}

// Looks through the episodes first and then the extras, and selects the first video whose id
// matches. Null entries never match. No page, no show or no match selects nothing.
void QVShowDataSource::selectVideoWithId(const std::string& videoId) {
    if (!showPage_ || !show_) {
        return;
    }
    const auto matches = [&videoId](const std::shared_ptr<QVVideoObject>& video) {
        return video && video->videoId == videoId;
    };
    auto found = std::find_if(show_->episodes.begin(), show_->episodes.end(), matches);
    if (found == show_->episodes.end()) {
        found = std::find_if(show_->extras.begin(), show_->extras.end(), matches);
        if (found == show_->extras.end()) {
            return;
        }
    }
    QVSelectVideo(selectionDelegate(), *found);
}

long QVShowDataSource::_episodeCount() const {
    return show_ ? static_cast<long>(show_->episodes.size()) : 0;
}

// While paged, the count is the displayed episodes plus the ad rows plus one "more" row. For
// example, 12 episodes with 5 displayed and one ad row give 5 + 1 + 1 = 7 rows, with the ad at
// item 1 and "more" at item 6. Once every episode is displayed, the count is the episode count
// plus the ad rows.
long QVShowDataSource::numberOfEpisodeRows() const {
    const auto count = static_cast<unsigned long>(_episodeCount());
    if (episodesToDisplay_ < count) {
        return static_cast<long>(episodesToDisplay_) + _adRows() + 1;
    }
    return static_cast<long>(count) + _adRows();
}

QVShowDataSource::EpisodeRow QVShowDataSource::kindOfEpisodeRow(long item) const {
    if (hasAd() && item == 1) {
        return EpisodeRow::Ad;
    }
    // The "more" row is the last of this data source's rows, whatever the collection view is
    // still counting during an update.
    const bool paged = episodesToDisplay_ < static_cast<unsigned long>(_episodeCount());
    if (paged && item == numberOfEpisodeRows() - 1) {
        return EpisodeRow::More;
    }
    return EpisodeRow::Episode;
}

// Item 0 is always the first episode, and later items skip the ad rows. With one ad row, item 2 is
// episode 1 and item 5 is episode 4.
long QVShowDataSource::episodeIndexOfRow(long item) const {
    return item == 0 ? 0 : item - _adRows();
}

// The divider is hidden above the ad, on the "more" row, and under the last displayed episode
// while paged. In the 7-row example, item 5 holds episode 4, which equals 5 - 1, so its divider is
// hidden.
bool QVShowDataSource::hidesDividerOfRow(long item) const {
    if (item == 0 && hasAd()) {
        return true;
    }
    if (kindOfEpisodeRow(item) == EpisodeRow::More) {
        return true;
    }
    if (isShowingAllEpisodes_) {
        return false;
    }
    return episodeIndexOfRow(item) == static_cast<long>(episodesToDisplay_) - 1;
}

// Collects at most kEpisodesPerPage new paths, starting at the current "more" row and stopping
// before the episode count plus the ad rows. With 12 episodes, 5 displayed and one ad row, moreRow
// is 6 and end is 13, so items 6 to 12 are the candidates.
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
    // Counts are raised before the batch update, so numberOfItemsInSection already answers with
    // the new total when the collection view checks it.
    episodesToDisplay_ += inserted.size();
    isUpdatingEpisodes_ = true;
    const auto self = sharedAs<QVShowDataSource>();
    collectionView.performBatchUpdates(
        [&] {
            // On the last page the old "more" row becomes an episode row, so one path fewer is
            // inserted. In the example, if all seven paths are taken, items 6 to 11 are inserted
            // and 7 rows become 13, which equals 12 episodes plus the ad row.
            if (inserted.size() < kEpisodesPerPage ||
                episodesToDisplay_ == static_cast<unsigned long>(_episodeCount())) {
                isShowingAllEpisodes_ = true;
                inserted.pop_back();
            }
            // Reloads the former last episode, whose divider changes, and the former "more" row,
            // which now shows an episode.
            collectionView.reloadItemsAtIndexPaths({{section, moreRow - 1}, {section, moreRow}});
            collectionView.insertItemsAtIndexPaths(inserted);
        },
        // A newer page has ended this update already.
        pages_.continuation(weakly(self, [](QVShowDataSource& source, bool) {
            // Reloads the whole view only when an ad failure was held during the update and its
            // row has just been removed.
            if (!source._endEpisodesUpdate()) {
                return;
            }
            if (const auto view = source.collectionView_.lock()) {
                view->reloadData();
            }
        })));
}

// Clears the updating flag in every case. It returns true only when a held ad failure was applied,
// which removes the ad row.
bool QVShowDataSource::_endEpisodesUpdate() {
    isUpdatingEpisodes_ = false;
    if (!adFailureDuringUpdate_) {
        return false;
    }
    adFailureDuringUpdate_.reset();
    _removeAd();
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
            // On other devices a single cell hosts episodesDataSource_ and lists the episodes
            // itself.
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
            // The callback holds the data source weakly and sends a video chosen in the hero to
            // the selection delegate.
            cell->setupWithShow(show_, weakly(sharedAs<QVShowDataSource>(),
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
            cell->setupWithDataSource(extrasDataSource_);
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
        // The hosting cell becomes the banner delegate of the episodes data source before it
        // receives that data source.
        episodesDataSource_->setAdBannerDelegate(cell);
        cell->setupWithDataSource(episodesDataSource_);
        return cell;
    }
    switch (kindOfEpisodeRow(indexPath.item)) {
        case EpisodeRow::Ad:
            return _adCell(collectionView, indexPath, sharedAs<QVShowDataSource>(), showPage_);
        case EpisodeRow::More:
            return QVDequeueReusableCell<QVShowMoreEpisodesCollectionViewCell>(collectionView,
                                                                               indexPath);
        case EpisodeRow::Episode:
            break;
    }
    auto cell = QVDequeueReusableCell<QVShowEpisodeCollectionViewCell>(collectionView, indexPath);
    const auto& episode =
        show_->episodes.at(static_cast<std::size_t>(episodeIndexOfRow(indexPath.item)));
    // The episode's progress is read again each time its row is configured, so a row shown after
    // playback carries the current history.
    episode->history =
        QVContentDataManager::currentProgressForVideoWithId(episode->videoId.value_or(""));
    cell->setupWithShowName(show_->name.value_or(""), episode,
                            QVMoreInformationCallback(selectionDelegate(), false),
                            hidesDividerOfRow(indexPath.item));
    return cell;
}

std::optional<CGSize> QVShowDataSource::sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                               UICollectionViewLayout& layout,
                                                               const NSIndexPath& indexPath) {
    const CGFloat width = mainScreenWidth();
    // A section with no known kind is treated as Further and sized by the base class.
    switch (sectionList_.kindAt(indexPath.section).value_or(Kind::Further)) {
        case Kind::Hero:
            // The hero's height depends on whether the show has a hero image.
            return QVStyleHelper::showHeroCellSizeDisplayingImage(show_->images &&
                                                                  show_->images->showHero);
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
                              QVScreenSizeHelper::screenSize() == QVScreenSize::Small ? 111 : 118);
        case Kind::Extras: {
            if (isPhone()) {
                // On a phone the extras are 0.78 of the screen width tall. On other devices the
                // height is width / 2.1 scaled by 0.75 on regular screens and 0.73 otherwise; for
                // example, 768 / 2.1 × 0.75 ≈ 274.3.
                return CGSizeMake(width, width * 0.78);
            }
            const bool regular = QVScreenSizeHelper::screenSize() == QVScreenSize::Regular;
            return CGSizeMake(width, (width / 2.1) * (regular ? 0.75 : 0.73));
        }
        case Kind::Further:
            break;
    }
    return QVSectionsDataSource::sizeForItemAtIndexPath(collectionView, layout, indexPath);
}

// A section with no known kind counts as Further, so it gets the base class's layout.
bool QVShowDataSource::_isFurtherSection(long section) const {
    return sectionList_.kindAt(section).value_or(Kind::Further) == Kind::Further;
}

std::optional<UIEdgeInsets> QVShowDataSource::insetForSectionAtIndex(
    UICollectionView& collectionView, UICollectionViewLayout& layout, long section) {
    // The page's own sections sit flush, with no insets and no line spacing.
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
        // The hero and extras cells handle their own taps, and on other devices the episodes cell
        // does the same.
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
                    QVSelectVideo(selectionDelegate(), show_->episodes.at(static_cast<std::size_t>(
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
    // Every displayed cell is told when its layout has finished, whatever its section.
    QVBaseCollectionViewCell::scheduleDidFinishLayingOut(cell);
}

// Indexes are mapped through sectionList_ because the page's own sections come before the base
// class's sections.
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
            return QVSectionHeaderStyle::Default;
        case Kind::Episodes:
            return QVSectionHeaderStyle::Episodes;
        case Kind::Extras:
            return QVSectionHeaderStyle::Extras;
        case Kind::Further:
            break;
    }
    return QVSectionHeaderStyle::ShowSection;
}

void QVShowDataSource::scrollViewDidScroll(UIScrollView& scrollView) {
    const CGFloat y = scrollView.contentOffset().y;
    if (const auto delegate = showsScrollDelegate_.lock()) {
        // Moving down reports didScrollDown. Moving up reports didScrollToTop above
        // kHeaderThreshold and didScrollUp elsewhere. An unchanged offset falls through to the
        // upward checks.
        if (y > lastScrollPosition_) {
            delegate->didScrollDown();
        } else if (y < kHeaderThreshold) {
            delegate->didScrollToTop();
        } else if (std::trunc(y) + scrollView.frame().size.height <
                   std::trunc(scrollView.contentSize().height)) {
            // Not while bouncing at the bottom.
            delegate->didScrollUp();
        }
    }
    // Saved after the comparison so that the next call measures the direction of its own movement;
    // the base class then forwards the scroll to any pull to refresh.
    lastScrollPosition_ = y;
    QVSectionsDataSource::scrollViewDidScroll(scrollView);
}

void QVShowDataSource::didFailToReceiveAdWithError(AdBannerView& bannerView, const NSError& error) {
    if (isUpdatingEpisodes_) {
        // Reloading in the middle of the paging update would mix two updates: the row goes
        // when it ends.
        adFailureDuringUpdate_ = error;
        return;
    }
    // Outside a paging update, the ad slot handles the failure at once.
    QVAdSlot::didFailToReceiveAdWithError(bannerView, error);
}
