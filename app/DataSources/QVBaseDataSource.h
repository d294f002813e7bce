#pragma once

#include <memory>
#include <typeinfo>

#include "platform/foundation/NSStringFromClass.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDataSource.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UINib.h"

// The base of the browsing screens' collection data sources. None of its operations makes it
// the collection view's data source or delegate: subclasses (or their host cells) do.
class QVBaseDataSource : public UICollectionViewDataSource,
                         public UICollectionViewDelegateFlowLayout,
                         public std::enable_shared_from_this<QVBaseDataSource> {
  public:
    // White scroll indicators; subclasses call it first, then register their cells.
    virtual void registerWithCollectionView(UICollectionView& collectionView);

    long numberOfItemsInSection(UICollectionView& collectionView, long section) override;
    // None: subclasses answer their cells.
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(
        UICollectionView& collectionView, const NSIndexPath& indexPath) override;

    // The width of one of `count` cells laid side by side across the main screen, `spacing`
    // apart and `outerSpacing` from each edge.
    static CGFloat cellWidthFittingNumberOfCells(CGFloat count, CGFloat spacing,
                                                 CGFloat outerSpacing);

    template <typename T>
    std::shared_ptr<T> sharedAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

  protected:
    // Registers the nib named after `Cell` under its reuse identifier.
    template <typename Cell>
    static void _registerCellNib(UICollectionView& collectionView) {
        collectionView.registerNib(UINib::nibWithNibName(NSStringFromClass(typeid(Cell))),
                                   NSStringFromClass(typeid(Cell)));
    }
    // Makes this the collection view's data source and delegate, its flow layout scrolling in
    // `direction` with lines and items 2 points apart.
    void _driveCollectionView(UICollectionView& collectionView,
                              UICollectionViewScrollDirection direction);
};
