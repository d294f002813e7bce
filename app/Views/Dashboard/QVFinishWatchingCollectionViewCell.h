#pragma once

#include <memory>

#include "app/Views/QVBaseCollectionViewCell.h"

class NSLayoutConstraint;
class QVFinishWatchingDataSource;
class UICollectionView;

// The finish-watching section's one cell: a horizontal strip of the videos the viewer started.
class QVFinishWatchingCollectionViewCell : public QVBaseCollectionViewCell {
  public:
    // Above the strip on a pad.
    static constexpr CGFloat kPadTopSpacing = 23;

    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    void awakeFromNib() override;
    // The strip shows `dataSource`, which the dashboard's data source keeps.
    void setupWithDataSource(const std::shared_ptr<QVFinishWatchingDataSource>& dataSource);

    std::weak_ptr<UICollectionView> collectionView;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<NSLayoutConstraint> verticalSpacingConstraint;
};
