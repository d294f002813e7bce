#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataSources/QVBaseDataSource.h"
#include "app/DataSources/QVSectionBeltDelegate.h"
#include "app/DataSources/QVSectionsSelectionDelegate.h"
#include "app/Views/Sections/QVSectionHeaderView.h"

class QVPullToRefresh;
class QVSection;
class QVShow;

// Shows sections of shows in a vertical collection: one collection section per QVSection with a
// header, a tile per show, and a single full-width cell hosting a horizontal belt for a section
// of the horizontal-tile style. A tapped tile bounces, then the selection delegate hears of it.
class QVSectionsDataSource : public QVBaseDataSource, public QVSectionBeltDelegate {
  public:
    static constexpr CGFloat kHeaderHeight = 46;
    // Each half of the bounce.
    static constexpr double kBounceDuration = 0.15;

    virtual void setupWithSections(std::vector<std::shared_ptr<QVSection>> sections);
    void registerWithCollectionView(UICollectionView& collectionView) override;

    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(
        UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView& collectionView,
                                                          UICollectionViewLayout& layout,
                                                          long section) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(
        UICollectionView& collectionView, const std::string& kind,
        const NSIndexPath& indexPath) override;
    long numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    long numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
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

    // The bounce of the tile at `indexPath`, then didSelectShow with its frame in window
    // coordinates. A tile out of sight does not bounce and reports its laid-out frame at once.
    void animateCellSelection(UICollectionView& collectionView, const NSIndexPath& indexPath,
                              const std::shared_ptr<QVShow>& show);
    // A bounce is running: taps are ignored until it has reported, so a show opens once.
    bool isAnimatingSelection() const { return animatingSelection_; }
    // Whether a tap now would reach the selection delegate.
    bool canReportShowSelection() const;

    virtual std::shared_ptr<QVSection> sectionForIndex(long index);
    virtual std::shared_ptr<QVShow> showForIndexPath(const NSIndexPath& indexPath);
    virtual bool displaysTitleInSection(long section);
    virtual std::optional<std::string> titleForSection(long section);
    virtual QVSectionHeaderStyle styleForSection(long section);
    void didSelectShowFromBeltAsSection(const std::shared_ptr<QVShow>& show,
                                        const std::shared_ptr<QVSection>& section) override;
    static long minimumNumberOfItemsForScrollingBelt();

    // The grid tile's size on this device.
    static CGSize baseTileSize();

    const std::vector<std::shared_ptr<QVSection>>& sections() const { return sections_; }
    std::shared_ptr<QVSectionsSelectionDelegate> selectionDelegate() const {
        return selectionDelegate_.lock();
    }
    virtual void setSelectionDelegate(const std::weak_ptr<QVSectionsSelectionDelegate>& delegate) {
        selectionDelegate_ = delegate;
    }

    // The list's scrolling drives the screen's pull to refresh, when it has one.
    void setPullToRefresh(std::weak_ptr<QVPullToRefresh> pullToRefresh) {
        pullToRefresh_ = std::move(pullToRefresh);
    }
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity,
                                   CGPoint& targetContentOffset) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

  protected:
    std::vector<std::shared_ptr<QVSection>> sections_;

  private:
    void _reportSelection(UICollectionView& collectionView, const NSIndexPath& indexPath,
                          const std::shared_ptr<QVShow>& show, const CGRect& frame);

    std::weak_ptr<QVSectionsSelectionDelegate> selectionDelegate_;
    std::weak_ptr<QVPullToRefresh> pullToRefresh_;
    bool animatingSelection_ = false;
};
