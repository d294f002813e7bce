#pragma once

#include <functional>
#include <memory>

#include "app/Views/QVSearchTableViewCell.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "shared/Models/QVShow.h"

// A recent search: the show's name and a button that removes it from the list.
class QVSearchRecentShowsTableViewCell : public QVSearchTableViewCell {
  public:
    using Callback = std::function<void(const std::shared_ptr<QVShow>& show)>;

    using QVSearchTableViewCell::QVSearchTableViewCell;

    void awakeFromNib() override;
    void setupWithShow(std::shared_ptr<QVShow> show, Callback deleteCallback);
    // The remove button's action: the callback hears the show.
    void removeRecord();

    std::weak_ptr<UIButton> removeButton;
    std::weak_ptr<UILabel> showTitleLabel;
    std::shared_ptr<QVShow> show;
    Callback callback;
};
