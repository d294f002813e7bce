/*
 * Lays out bar button items as a row of buttons. setItems builds one UIButton per item and keeps
 * buttons_ index-aligned with items_ by storing null for spaces and null items. layoutSubviews
 * walks both vectors in step to place buttons left to right, and the shared appearance proxy
 * supplies default tints as each toolbar is made.
 */
#include "platform/ui/UIToolbar.h"

namespace {

// Inset at each end of the row; spacing is the gap between consecutive items, flexible spaces
// included.
constexpr CGFloat margin = 8;
constexpr CGFloat spacing = 8;
constexpr CGFloat toolbarHeight = 44;

std::string systemTitle(UIBarButtonSystemItem item) {
    switch (item) {
        case UIBarButtonSystemItem::Done:
            return "Done";
        case UIBarButtonSystemItem::Cancel:
            return "Cancel";
        case UIBarButtonSystemItem::Edit:
            return "Edit";
        case UIBarButtonSystemItem::Save:
            return "Save";
        case UIBarButtonSystemItem::Add:
            return "+";
        case UIBarButtonSystemItem::FlexibleSpace:
        case UIBarButtonSystemItem::FixedSpace:
            break;
    }
    return "";
}

}  // namespace

UIToolbar::UIToolbar(const CGRect& frame) : UIView(frame) {
    const auto& proxy = appearance();
    if (proxy.tintColor) {
        setTintColor(proxy.tintColor);
    }
    setBarTintColor(proxy.barTintColor);
}

UIToolbarAppearance& UIToolbar::appearance() {
    // A function-local static, so every toolbar reads the same proxy, and changes reach only
    // toolbars created afterwards.
    static UIToolbarAppearance proxy;
    return proxy;
}

void UIToolbar::setBarTintColor(std::shared_ptr<UIColor> color) {
    barTintColor_ = std::move(color);
    setBackgroundColor(barTintColor_ ? barTintColor_ : UIColor::colorWithWhite(0.97, 1));
}

void UIToolbar::setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool /*animated*/) {
    for (const auto& button : buttons_) {
        if (button) {
            button->removeFromSuperview();
        }
    }
    buttons_.clear();
    items_ = std::move(items);
    for (const auto& item : items_) {
        if (!item || item->isSpace()) {
            // A null slot keeps buttons_[i] matching items_[i], which buttonForItem and
            // layoutSubviews rely on.
            buttons_.push_back(nullptr);
            continue;
        }
        auto button = std::make_shared<UIButton>();
        const std::string title =
            item->title.value_or(item->systemItem ? systemTitle(*item->systemItem) : std::string());
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(item->tintColor ? item->tintColor : tintColor(),
                              UIControlStateNormal);
        if (item->style == UIBarButtonItemStyle::Done ||
            item->systemItem == UIBarButtonSystemItem::Done) {
            button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(17));
        } else {
            button->titleLabel()->setFont(UIFont::systemFontOfSize(17));
        }
        button->setEnabled(item->enabled);
        button->addTarget(item, &UIBarButtonItem::sendAction, UIControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    setNeedsLayout();
}

// Matches by pointer identity; null for spaces and for items not in the bar, and the first match
// when an item appears twice.
std::shared_ptr<UIButton> UIToolbar::buttonForItem(const UIBarButtonItem* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) {
            return buttons_[i];
        }
    }
    return nullptr;
}

CGSize UIToolbar::sizeThatFits(CGSize size) const {
    return {size.width > 0 ? size.width : bounds().size.width, toolbarHeight};
}

void UIToolbar::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    CGFloat fixed = 2 * margin;
    int flexible = 0;
    std::vector<CGFloat> widths;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        CGFloat width = 0;
        // Flexible spaces take no width yet; they split what is left once every fixed width is
        // known.
        if (item && item->systemItem == UIBarButtonSystemItem::FlexibleSpace) {
            ++flexible;
        } else if (item && (item->isSpace() || item->width > 0)) {
            width = item->width;
        } else if (buttons_[i]) {
            width = buttons_[i]->sizeThatFits(CGSizeZero).width;
        }
        widths.push_back(width);
        fixed += width + (i > 0 ? spacing : 0);
    }
    // Leftover width is split evenly and never goes negative; e.g. 320 wide with a 60-wide button,
    // a flexible space and a 50-wide button: fixed = 16 + 60 + 8 + 50 + 8 = 142, so the space gets
    // 178 and the last button starts at 8 + 60 + 8 + 178 + 8 = 262, ending at the right margin.
    const CGFloat share = flexible > 0 ? std::max(0.0, size.width - fixed) / flexible : 0;
    CGFloat x = margin;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const bool flexibleSpace =
            items_[i] && items_[i]->systemItem == UIBarButtonSystemItem::FlexibleSpace;
        const CGFloat width = flexibleSpace ? share : widths[i];
        if (buttons_[i]) {
            buttons_[i]->setFrame({{x, 0}, {width, size.height}});
        }
        x += width + spacing;
    }
}
