#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"

enum class UIBarStyle { Default, Black };

// What the toolbar appearance proxy holds: values every toolbar made afterwards starts with.
struct UIToolbarAppearance {
    std::shared_ptr<UIColor> tintColor;
    std::shared_ptr<UIColor> barTintColor;
};

// A bar of items, left to right with 8-point margins; flexible spaces share what is left. Each
// item that is not a space shows as a button that sends the item's action when tapped.
class UIToolbar : public UIView {
  public:
    explicit UIToolbar(const CGRect& frame = CGRectZero);

    // The appearance proxy ([UIToolbar appearance]).
    static UIToolbarAppearance& appearance();

    UIBarStyle barStyle = UIBarStyle::Default;
    const std::shared_ptr<UIColor>& barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::shared_ptr<UIColor> color);

    const std::vector<std::shared_ptr<UIBarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool animated = false);
    // The button showing `item`, if it shows as one.
    std::shared_ptr<UIButton> buttonForItem(const UIBarButtonItem* item) const;

    // A toolbar is 44 points high.
    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;

  private:
    std::vector<std::shared_ptr<UIBarButtonItem>> items_;
    std::vector<std::shared_ptr<UIButton>> buttons_;  // one per item, null for spaces
    std::shared_ptr<UIColor> barTintColor_;
};
