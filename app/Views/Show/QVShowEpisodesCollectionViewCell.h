#pragma once

#include <memory>

#include "app/Views/QVBaseCollectionViewCell.h"
#include "platform/ads/AdBannerViewDelegate.h"

class QVShowEpisodesDataSource;
class UICollectionView;

// The pad show page's episodes: one cell hosting the horizontal strip. A failed ad reloads the
// strip, which then holds episodes only.
class QVShowEpisodesCollectionViewCell : public QVBaseCollectionViewCell,
                                         public AdBannerViewDelegate {
  public:
    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    void awakeFromNib() override;
    void setupWithDataSource(const std::shared_ptr<QVShowEpisodesDataSource>& dataSource);
    void didFailToReceiveAdWithError(AdBannerView& bannerView, const NSError& error) override;

    std::weak_ptr<UICollectionView> collectionView;
};
