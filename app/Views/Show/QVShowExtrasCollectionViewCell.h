#pragma once

#include <memory>

#include "app/Views/QVBaseCollectionViewCell.h"

class QVExtrasDataSource;
class UICollectionView;

// The show page's extras: one cell hosting the horizontal strip.
class QVShowExtrasCollectionViewCell : public QVBaseCollectionViewCell {
  public:
    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    void awakeFromNib() override;
    void setupWithDataSource(const std::shared_ptr<QVExtrasDataSource>& dataSource);

    std::weak_ptr<UICollectionView> collectionView;
    std::weak_ptr<UIView> dividerView;
};
