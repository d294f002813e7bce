#pragma once

#include <memory>

#include "app/Views/QVSearchTableViewCell.h"
#include "platform/ui/UILabel.h"
#include "shared/Models/QVShow.h"

// A show's name on a row, over the dashboard's divider.
class QVSearchShowTableViewCell : public QVSearchTableViewCell {
  public:
    using QVSearchTableViewCell::QVSearchTableViewCell;

    void setupWithShow(const std::shared_ptr<QVShow>& show);

    std::weak_ptr<UILabel> showTitleLabel;

  protected:
    std::shared_ptr<UIColor> dividerColor() const override;
};
