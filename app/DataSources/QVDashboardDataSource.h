#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataSources/QVSectionList.h"
#include "app/DataSources/QVSectionsDataSource.h"

class QVDashboard;
class QVFinishWatchingDataSource;
class QVLiveBroadcast;
class QVUserHistory;

// The home dashboard's collection: before the service's sections, a live-now row (phones, while
// a promoted broadcast is on air), the hero and the finish-watching strip, each only when there
// is something to show. It reports taps to analytics.
class QVDashboardDataSource : public QVSectionsDataSource {
  public:
    static constexpr CGFloat kLiveRowHeight = 72;
    // On a pad the hero is a wide band: its height to the screen's width.
    static constexpr CGFloat kPadHeroAspect = 0.3221;
    // The finish-watching row's height to the screen's width on a phone. On a pad, that of the
    // strip alone (212 points on the 1366-point-wide pad), below the row's top spacing.
    static constexpr CGFloat kPhoneFinishWatchingAspect = 0.53;
    static constexpr CGFloat kPadFinishWatchingStripAspect = 0.1551976574;

    // The dashboard's sections: LiveNow, Hero and FinishWatching as they apply, then one Service
    // section per section of the dashboard.
    enum class Kind { LiveNow, Hero, FinishWatching, Service };

    void setupWithDashboardData(std::shared_ptr<QVDashboard> dashboard,
                                std::shared_ptr<QVUserHistory> userHistory);
    void replaceUserHistory(std::shared_ptr<QVUserHistory> userHistory);
    // The promoted broadcast on air, or none.
    void setLiveBroadcast(std::shared_ptr<QVLiveBroadcast> broadcast);
    void registerWithCollectionView(UICollectionView& collectionView) override;

    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(
        UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    long numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    long numberOfSectionsInCollectionView(UICollectionView& collectionView) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                 UICollectionViewLayout& layout,
                                                 const NSIndexPath& indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView& collectionView,
                                                       UICollectionViewLayout& layout,
                                                       long section) override;
    std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView& collectionView,
                                                          UICollectionViewLayout& layout,
                                                          long section) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView,
                                  const NSIndexPath& indexPath) override;
    void willDisplayCell(UICollectionView& collectionView, UICollectionViewCell& cell,
                         const NSIndexPath& indexPath) override;

    std::shared_ptr<QVSection> sectionForIndex(long index) override;
    std::shared_ptr<QVShow> showForIndexPath(const NSIndexPath& indexPath) override;
    bool displaysTitleInSection(long section) override;
    std::optional<std::string> titleForSection(long section) override;
    QVSectionHeaderStyle styleForSection(long section) override;
    void didSelectShowFromBeltAsSection(const std::shared_ptr<QVShow>& show,
                                        const std::shared_ptr<QVSection>& section) override;

    const QVSectionList<Kind>& sectionList() const { return sectionList_; }
    const std::shared_ptr<QVDashboard>& data() const { return data_; }
    const std::shared_ptr<QVUserHistory>& userHistory() const { return userHistory_; }
    const std::shared_ptr<QVFinishWatchingDataSource>& finishWatchingDataSource() const {
        return finishWatchingDataSource_;
    }
    const std::shared_ptr<QVLiveBroadcast>& liveBroadcast() const { return liveBroadcast_; }

    CGFloat topInset = 0;

  private:
    void _buildSections();
    void _setUserHistory(std::shared_ptr<QVUserHistory> userHistory);
    // Action 11 for `show` picked in the dashboard's `section`.
    void _sendAnalyticsEventForShow(const std::shared_ptr<QVShow>& show,
                                    const std::shared_ptr<QVSection>& section) const;

    std::shared_ptr<QVDashboard> data_;
    std::shared_ptr<QVUserHistory> userHistory_;
    std::shared_ptr<QVFinishWatchingDataSource> finishWatchingDataSource_;
    std::shared_ptr<QVLiveBroadcast> liveBroadcast_;
    QVSectionList<Kind> sectionList_;
};
