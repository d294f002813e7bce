#pragma once

#include <set>

#include "platform/ui/UICollectionViewFlowLayout.h"

// A flow layout whose items, when inserted into one of `sectionsToAnimate`, slide in from one
// collection-view width to the right while fading in. Items of other sections appear in place.
class QVCellAnimationCellectionViewFlowLayout : public UICollectionViewFlowLayout {
  public:
    std::set<long> sectionsToAnimate;

    std::shared_ptr<UICollectionViewLayoutAttributes>
    initialLayoutAttributesForAppearingItemAtIndexPath(const NSIndexPath& indexPath) override;
};
