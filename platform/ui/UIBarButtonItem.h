#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIColor.h"
#include "platform/ui/UITargetAction.h"

enum class UIBarButtonSystemItem { Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace };
enum class UIBarButtonItemStyle { Plain, Bordered, Done };

// An item of a toolbar: a titled button, a system button or a space. Its action (if any) is
// sent when the item is tapped.
class UIBarButtonItem : public NSObject {
  public:
    UIBarButtonItem(std::optional<std::string> title, UIBarButtonItemStyle style)
        : title(std::move(title)), style(style) {}
    explicit UIBarButtonItem(UIBarButtonSystemItem systemItem) : systemItem(systemItem) {}

    template <typename T, typename Action>
    UIBarButtonItem(std::optional<std::string> title, UIBarButtonItemStyle style,
                    const std::shared_ptr<T>& target, Action action)
        : UIBarButtonItem(std::move(title), style) {
        setTarget(target, action);
    }
    template <typename T, typename Action>
    UIBarButtonItem(UIBarButtonSystemItem systemItem, const std::shared_ptr<T>& target,
                    Action action)
        : UIBarButtonItem(systemItem) {
        setTarget(target, action);
    }

    template <typename T, typename Action>
    void setTarget(const std::shared_ptr<T>& target, Action action) {
        targetAction_ = UITargetAction::make(target, action);
    }
    const std::optional<UITargetAction>& targetAction() const { return targetAction_; }
    // Sends the action to the target; answers whether there was one to send to.
    bool sendAction();

    // Spaces take no taps and show nothing.
    bool isSpace() const;

    std::optional<std::string> title;
    UIBarButtonItemStyle style = UIBarButtonItemStyle::Plain;
    std::optional<UIBarButtonSystemItem> systemItem;
    // For fixed spaces, and fixed-width items.
    CGFloat width = 0;
    bool enabled = true;
    std::shared_ptr<UIColor> tintColor;

  private:
    std::optional<UITargetAction> targetAction_;
};
