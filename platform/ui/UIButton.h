/*
 * Declares UIButton and its two types. Per-state values are kept in maps keyed by the raw state
 * value, and the current* accessors resolve them for state() with a fallback to the normal state.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ui/UIControl.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

// The type decides the default title colour: the tint colour for System, white for Custom.
enum class UIButtonType { Custom, System };

// A control with a title, an image and a background image per state. A state without its own
// value shows the normal state's. The title label and image view are subviews, laid out by the
// content alignment and edge insets; the background image fills the bounds.
class UIButton : public UIControl {
  public:
    explicit UIButton(const CGRect& frame = CGRectZero);
    // Builds a button with a zero frame and the given type.
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);

    void setTitle(const std::optional<std::string>& title, UIControlState state);
    std::optional<std::string> titleForState(UIControlState state) const;
    void setAttributedTitle(const std::optional<NSAttributedString>& title, UIControlState state);
    std::optional<NSAttributedString> attributedTitleForState(UIControlState state) const;
    void setTitleColor(std::shared_ptr<UIColor> color, UIControlState state);
    std::shared_ptr<UIColor> titleColorForState(UIControlState state) const;
    void setImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> imageForState(UIControlState state) const;
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> backgroundImageForState(UIControlState state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    std::shared_ptr<UIColor> currentTitleColor() const { return titleColorForState(state()); }
    std::shared_ptr<UIImage> currentImage() const { return imageForState(state()); }
    std::shared_ptr<UIImage> currentBackgroundImage() const {
        return backgroundImageForState(state());
    }

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

    UIButtonType buttonType() const { return buttonType_; }
    // These insets shrink the bounds to the content area used in layout, and they are added to
    // sizeThatFits. Title and image insets are applied only after placement.
    UIEdgeInsets contentEdgeInsets;
    UIEdgeInsets titleEdgeInsets;
    UIEdgeInsets imageEdgeInsets;
    // Plain fields: setting one does not refresh content or ask for layout. It takes effect at the
    // next refresh or layout.
    bool adjustsImageWhenDisabled = true;
    bool adjustsImageWhenHighlighted = true;

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    void drawRect(const CGRect& rect, CGContext& context) override;

  protected:
    void _stateDidChange() override;

  private:
    template <typename Value>
    static Value _forState(const std::map<unsigned, Value>& values, UIControlState state);
    void _refreshContent();

    UIButtonType buttonType_ = UIButtonType::Custom;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> imageView_;
    // Keys are exact UIControlState values, so a combined state needs its own entry to differ from
    // normal.
    std::map<unsigned, std::optional<std::string>> titles_;
    std::map<unsigned, std::optional<NSAttributedString>> attributedTitles_;
    std::map<unsigned, std::shared_ptr<UIColor>> titleColors_;
    std::map<unsigned, std::shared_ptr<UIImage>> images_;
    std::map<unsigned, std::shared_ptr<UIImage>> backgroundImages_;
};
