#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/DataSources/QVRefreshableDelegate.h"
#include "app/DataSources/QVSectionList.h"
#include "app/DataSources/QVSectionsDataSource.h"
#include "app/DataSources/QVShowsScrollDelegate.h"
#include "platform/ads/AdBannerViewDelegate.h"

class QVExtrasDataSource;
class QVShowEpisodesDataSource;
class QVSingleShow;
class QVVideoObject;

// The show page's one vertical collection: the hero, the episodes (rows paged on phones with an
// ad row among them; one strip on pads), the extras strip, then the page's further sections.
// It turns scrolling into header and pull-to-refresh calls for its screen.
class QVShowDataSource : public QVSectionsDataSource, public AdBannerViewDelegate {
  public:
    static constexpr unsigned long kInitialEpisodes = 4;
    static constexpr unsigned long kEpisodesPerPage = 10;
    // Above this offset the header bar is solid.
    static constexpr CGFloat kHeaderThreshold = 150;
    static constexpr CGFloat kRefreshPullDistance = 50;
    static constexpr CGFloat kAdRowHeight = 50;
    static constexpr CGFloat kMoreRowHeight = 55;

    // The page's sections: Hero while there is a show, Episodes and Extras when it has some,
    // then one Further section per section of the page.
    enum class Kind { Hero, Episodes, Extras, Further };
    // What a phone episodes row shows.
    enum class EpisodeRow { Episode, Ad, More };

    QVShowDataSource();

    // The placeholder before the page has loaded: the hero alone.
    void setupWithShow(std::shared_ptr<QVShow> show);
    void setupWithShowPage(std::shared_ptr<QVSingleShow> page);
    void registerWithCollectionView(UICollectionView& collectionView) override;
    // Plays the loaded page's episode, else extra, of that id; nothing when there is none.
    void selectVideoWithId(const std::string& videoId);
    void invalidateAdRequest();

    long numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
    long numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(
        UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                 UICollectionViewLayout& layout,
                                                 const NSIndexPath& indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView& collectionView,
                                                       UICollectionViewLayout& layout,
                                                       long section) override;
    std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                               UICollectionViewLayout& layout,
                                                               long section) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView,
                                  const NSIndexPath& indexPath) override;
    void willDisplayCell(UICollectionView& collectionView, UICollectionViewCell& cell,
                         const NSIndexPath& indexPath) override;

    std::shared_ptr<QVSection> sectionForIndex(long index) override;
    bool displaysTitleInSection(long section) override;
    std::optional<std::string> titleForSection(long section) override;
    QVSectionHeaderStyle styleForSection(long section) override;

    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity,
                                   CGPoint& targetContentOffset) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    void didFailToReceiveAdWithError(AdBannerView& bannerView, const NSError& error) override;

    const QVSectionList<Kind>& sectionList() const { return sectionList_; }

    // The phone episodes section, from this data source's own state.
    long numberOfEpisodeRows() const;
    EpisodeRow kindOfEpisodeRow(long item) const;
    long episodeIndexOfRow(long item) const;
    bool hidesDividerOfRow(long item) const;
    // The "more" row's tap: up to a page more episodes, in one batch update.
    void showMoreEpisodes(UICollectionView& collectionView);

    std::shared_ptr<QVShow> show;
    std::shared_ptr<QVSingleShow> showPage;
    std::shared_ptr<QVExtrasDataSource> extrasDataSource;
    std::shared_ptr<QVShowEpisodesDataSource> episodesDataSource;
    CGFloat lastScrollPosition = 0;
    unsigned long episodesToDisplay = kInitialEpisodes;
    bool isShowingAllEpisodes = false;
    bool hasAd = true;
    bool adRequestShouldBeReloaded = true;
    std::weak_ptr<UICollectionView> collectionViewWeakReference;
    bool isDragging = false;
    std::weak_ptr<QVShowsScrollDelegate> showsScrollDelegate;
    std::weak_ptr<AdBannerViewDelegate> adBannerDelegate;
    std::weak_ptr<QVRefreshableDelegate> refreshableDelegate;

  private:
    void _buildSections();
    std::shared_ptr<UICollectionViewCell> _episodesCell(UICollectionView& collectionView,
                                                        const NSIndexPath& indexPath);
    // A section of the page's rather than the show's own (which sit flush, without spacing).
    bool _isFurtherSection(long section) const;
    long _episodeCount() const;
    long _adRows() const { return hasAd ? 1 : 0; }
    void _animateEpisodesSection(UICollectionView& collectionView) const;
    // The paging update is over: an ad failure held back meanwhile takes the ad row out.
    // Answers whether it did.
    bool _endEpisodesUpdate();

    QVSectionList<Kind> sectionList_;
    // Counts the pages set up, so that an update begun on an earlier one ends with it.
    std::uint64_t pageNumber_ = 0;
    // A paging update is animating; an ad failure meanwhile waits for its end.
    bool isUpdatingEpisodes_ = false;
    std::optional<NSError> adFailureDuringUpdate_;
};
