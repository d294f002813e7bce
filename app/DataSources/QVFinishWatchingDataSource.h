#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/DataSources/QVBaseDataSource.h"
#include "app/DataSources/QVSectionsSelectionDelegate.h"
#include "platform/foundation/NSNotificationCenter.h"

class QVVideoObject;

// Posted (object none) when the viewer deleted the last video of the finish-watching strip.
inline constexpr NSNotificationName kQVUserHistoryDidBecomeEmpty = "kQVUserHistoryDidBecomeEmpty";

// The finish-watching strip: the videos the viewer started, each with its progress and a delete
// button; a tap plays the video through the selection delegate.
class QVFinishWatchingDataSource : public QVBaseDataSource {
  public:
    // Before an old system's deletion animation has ended, the section must not go.
    static constexpr double kLegacyEmptiedNotificationDelay = 0.4;

    void setupWithVideos(const std::optional<std::vector<std::shared_ptr<QVVideoObject>>>& videos);
    void registerWithCollectionView(UICollectionView& collectionView) override;

    long numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(
        UICollectionView& collectionView, const NSIndexPath& indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView,
                                                 UICollectionViewLayout& layout,
                                                 const NSIndexPath& indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView& collectionView,
                                                       UICollectionViewLayout& layout,
                                                       long section) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView,
                                  const NSIndexPath& indexPath) override;

    // Posts kQVUserHistoryDidBecomeEmpty.
    void sendMessage();

    const std::vector<std::shared_ptr<QVVideoObject>>& videos() const { return videos_; }
    std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }
    std::weak_ptr<QVSectionsSelectionDelegate> selectionDelegate;

  private:
    // After the service forgot `video`: out of the strip, and the news when it was the last.
    void _removeVideo(const std::shared_ptr<QVVideoObject>& video);

    std::vector<std::shared_ptr<QVVideoObject>> videos_;
    std::weak_ptr<UICollectionView> collectionView_;
};
