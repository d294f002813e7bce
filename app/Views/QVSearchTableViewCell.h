#pragma once

#include <memory>

#include "app/Views/QVBaseTableViewCell.h"
#include "platform/ui/UIColor.h"

// What the search table's cells share: no selection style, a black ground and a divider line.
class QVSearchTableViewCell : public QVBaseTableViewCell {
  public:
    using QVBaseTableViewCell::QVBaseTableViewCell;

    void awakeFromNib() override;

    std::weak_ptr<UIView> dividerView;

  protected:
    virtual std::shared_ptr<UIColor> dividerColor() const;
};
