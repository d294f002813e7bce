#pragma once

#include <memory>

class UIView;

// The background views of a list cell: the background behind the content view, the selected
// background between them, shown only while the cell is selected or highlighted. Both fill the
// cell and follow its size.
class UICellBackgrounds {
  public:
    const std::shared_ptr<UIView>& backgroundView() const { return background_; }
    void setBackgroundView(UIView& cell, std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& selectedBackgroundView() const { return selected_; }
    void setSelectedBackgroundView(UIView& cell, const UIView& contentView,
                                   std::shared_ptr<UIView> view);
    // Whether the cell is selected or highlighted.
    void setSelectedShown(bool shown);

  private:
    std::shared_ptr<UIView> background_;
    std::shared_ptr<UIView> selected_;
    bool selectedShown_ = false;
};
