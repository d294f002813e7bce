#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/DataSources/QVAdSlot.h"
#include "app/DataSources/QVSectionList.h"
#include "app/DataSources/QVSectionsDataSource.h"
#include "app/DataSources/QVShowsScrollDelegate.h"
#include "app/Helpers/QVLatestLoad.h"

class QVExtrasDataSource;
class QVShowEpisodesDataSource;
class QVSingleShow;
class QVVideoObject;

// The show page's one vertical collection: the hero, the episodes (rows paged on phones with an
// ad row among them; one strip on pads), the extras strip, then the page's further sections.
// It turns scrolling into header calls for its screen.
class QVShowDataSource : public QVSectionsDataSource, public QVAdSlot {
  public:
    static constexpr unsigned long kInitialEpisodes = 4;
    static constexpr unsigned long kEpisodesPerPage = 10;
    // Above this offset the header bar is solid.
    static constexpr CGFloat kHeaderThreshold = 150;
    static constexpr CGFloat kAdRowHeight = 50;
    static constexpr CGFloat kMoreRowHeight = 55;

    // The page's sections: Hero while there is a show, Episodes and Extras when it has some,
    // then one Further section per section of the page.
    enum class Kind { Hero, Episodes, Extras, Further };
    // What a phone episodes row shows.
    enum class EpisodeRow { Episode, Ad, More };

    // The placeholder before the page has loaded: the hero alone.
    void setupWithShow(std::shared_ptr<QVShow> show);
    void setupWithShowPage(std::shared_ptr<QVSingleShow> page);
    void registerWithCollectionView(UICollectionView& collectionView) override;
    // Plays the loaded page's episode, else extra, of that id; nothing when there is none.
    void selectVideoWithId(const std::string& videoId);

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

    void didFailToReceiveAdWithError(AdBannerView& bannerView, const NSError& error) override;

    const QVSectionList<Kind>& sectionList() const { return sectionList_; }

    // The phone episodes section, from this data source's own state.
    long numberOfEpisodeRows() const;
    EpisodeRow kindOfEpisodeRow(long item) const;
    long episodeIndexOfRow(long item) const;
    bool hidesDividerOfRow(long item) const;
    // The "more" row's tap: up to a page more episodes, in one batch update.
    void showMoreEpisodes(UICollectionView& collectionView);

    // The phone episodes rows shown, and whether that is all of them.
    unsigned long episodesToDisplay() const { return episodesToDisplay_; }
    bool isShowingAllEpisodes() const { return isShowingAllEpisodes_; }
    void setShowsScrollDelegate(std::weak_ptr<QVShowsScrollDelegate> delegate) {
        showsScrollDelegate_ = std::move(delegate);
    }

  private:
    void _buildSections();
    std::shared_ptr<UICollectionViewCell> _episodesCell(UICollectionView& collectionView,
                                                        const NSIndexPath& indexPath);
    // A section of the page's rather than the show's own (which sit flush, without spacing).
    bool _isFurtherSection(long section) const;
    long _episodeCount() const;
    long _adRows() const { return hasAd() ? 1 : 0; }
    void _animateEpisodesSection(UICollectionView& collectionView) const;
    // The paging update is over: an ad failure held back meanwhile takes the ad row out.
    // Answers whether it did.
    bool _endEpisodesUpdate();

    std::shared_ptr<QVShow> show_;
    std::shared_ptr<QVSingleShow> showPage_;
    std::shared_ptr<QVExtrasDataSource> extrasDataSource_;
    std::shared_ptr<QVShowEpisodesDataSource> episodesDataSource_;
    CGFloat lastScrollPosition_ = 0;
    unsigned long episodesToDisplay_ = kInitialEpisodes;
    bool isShowingAllEpisodes_ = false;
    std::weak_ptr<UICollectionView> collectionView_;
    std::weak_ptr<QVShowsScrollDelegate> showsScrollDelegate_;
    QVSectionList<Kind> sectionList_;
    // Each page set up ends the paging update begun on an earlier one.
    QVLatestLoad pages_;
    // A paging update is animating; an ad failure meanwhile waits for its end.
    bool isUpdatingEpisodes_ = false;
    std::optional<NSError> adFailureDuringUpdate_;
};
