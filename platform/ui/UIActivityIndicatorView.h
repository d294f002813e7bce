#pragma once

#include <memory>

#include "platform/ui/UIView.h"

enum class UIActivityIndicatorViewStyle { WhiteLarge, White, Gray };

// A spinning wheel of spokes. While animating its layer holds an endless rotation under the key
// "spin"; with hidesWhenStopped (the default) it is hidden whenever it is not animating.
class UIActivityIndicatorView : public UIView {
  public:
    explicit UIActivityIndicatorView(
        UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::White);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
    // White for the white styles, grey for the grey one, unless set.
    std::shared_ptr<UIColor> color;

    // 37 points square for the large style, 20 for the others.
    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override { return sizeThatFits(CGSizeZero); }
    void drawRect(const CGRect& rect, CGContext& context) override;

    static constexpr const char* spinAnimationKey = "spin";

  private:
    UIActivityIndicatorViewStyle style_;
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
};
