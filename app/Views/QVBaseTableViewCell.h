#pragma once

#include <string>

#include "platform/foundation/NSStringFromClass.h"
#include "platform/ui/UITableViewCell.h"

// The base of the app's table cells. Its reuse identifier is its class name (the class's is
// QVReuseIdentifier<Cell>()).
class QVBaseTableViewCell : public UITableViewCell {
  public:
    using UITableViewCell::UITableViewCell;

    std::string reuseIdentifier() const { return NSStringFromClass(*this); }
};
