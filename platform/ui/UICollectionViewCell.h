#pragma once

#include <memory>

#include "platform/ui/UICollectionReusableView.h"

// A collection view's item view. Its content goes in the content view, which fills the cell;
// the background view (when set) sits behind it, and the selected background view over that
// while the cell is selected or highlighted.
class UICollectionViewCell : public UICollectionReusableView {
  public:
    explicit UICollectionViewCell(const CGRect& frame = CGRectZero);

    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& selectedBackgroundView() const {
        return selectedBackgroundView_;
    }
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);

    // A reused cell comes back unselected and not highlighted.
    void prepareForReuse() override;

  private:
    // Puts `view` behind the content view (above the background for the selected background)
    // and shows the selected background only while selected or highlighted.
    void _placeBackground(const std::shared_ptr<UIView>& old, const std::shared_ptr<UIView>& view,
                          bool selectedBackground);
    void _showSelectedBackground();

    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    bool selected_ = false;
    bool highlighted_ = false;
};
