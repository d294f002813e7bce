#pragma once

#include "platform/ui/UICollectionViewFlowLayout.h"

// A horizontal flow layout that, on phones, ends a fling with the cell nearest the middle
// centred (the first and last cells stop flush with their edge).
class QVCenterCellCollectionViewFlowLayout : public UICollectionViewFlowLayout {
  public:
    CGPoint targetContentOffsetForProposedContentOffset(CGPoint proposedContentOffset,
                                                        CGPoint velocity) override;
};
