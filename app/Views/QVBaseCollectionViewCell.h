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
};
