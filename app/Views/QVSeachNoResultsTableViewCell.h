#pragma once

#include <memory>

#include "app/Views/QVBaseTableViewCell.h"
#include "platform/ui/UILabel.h"

// The one row of a search that found nothing.
class QVSeachNoResultsTableViewCell : public QVBaseTableViewCell {
  public:
    using QVBaseTableViewCell::QVBaseTableViewCell;

    void awakeFromNib() override;

    std::weak_ptr<UILabel> noResultsLabel;
};
