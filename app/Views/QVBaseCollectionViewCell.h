#pragma once

#include <string>

#include "platform/foundation/NSStringFromClass.h"
#include "platform/ui/UICollectionViewCell.h"

// The base of the app's collection cells. Its reuse identifier is its class name (the class's
// is QVReuseIdentifier<Cell>()).
class QVBaseCollectionViewCell : public UICollectionViewCell {
  public:
    using UICollectionViewCell::UICollectionViewCell;

    std::string reuseIdentifier() const { return NSStringFromClass(*this); }
    // Runs on the turn after the cell was laid out for display (the data sources schedule it).
    virtual void didFinishLayingOutCell() {}
    // What a data source does as `cell` is about to show: when it is one of the app's cells,
    // didFinishLayingOutCell on the next turn.
    static void scheduleDidFinishLayingOut(UICollectionViewCell& cell) {
        if (auto* base = dynamic_cast<QVBaseCollectionViewCell*>(&cell)) {
            base->performSelector(&QVBaseCollectionViewCell::didFinishLayingOutCell, 0);
        }
    }
};
