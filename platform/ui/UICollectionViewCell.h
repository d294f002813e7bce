#pragma once

#include <memory>

#include "platform/ui/UICellBackgrounds.h"
#include "platform/ui/UICollectionReusableView.h"

// A collection view's item view. Its content goes in the content view, which fills the cell;
// the background view (when set) sits behind it, and the selected background view over that
// while the cell is selected or highlighted.
class UICollectionViewCell : public UICollectionReusableView {
  public:
    explicit UICollectionViewCell(const CGRect& frame = CGRectZero);

    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    const std::shared_ptr<UIView>& backgroundView() const { return backgrounds_.backgroundView(); }
    void setBackgroundView(std::shared_ptr<UIView> view) {
        backgrounds_.setBackgroundView(*this, std::move(view));
    }
    const std::shared_ptr<UIView>& selectedBackgroundView() const {
        return backgrounds_.selectedBackgroundView();
    }
    void setSelectedBackgroundView(std::shared_ptr<UIView> view) {
        backgrounds_.setSelectedBackgroundView(*this, *contentView_, std::move(view));
    }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    // A reused cell comes back unselected and not highlighted.
    void prepareForReuse() override;

  private:
    std::shared_ptr<UIView> contentView_;
    UICellBackgrounds backgrounds_;
    bool selected_ = false;
    bool highlighted_ = false;
};
