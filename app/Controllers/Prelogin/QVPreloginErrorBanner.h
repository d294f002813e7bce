#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/CGGeometry.h"

class NSLayoutConstraint;
class QVPreloginAlertView;
class UIScrollView;
class UIView;

// A sign-in step's error banner, opened and closed through its height constraint.
class QVPreloginErrorBanner {
  public:
    // What moves with the banner: told the banner's new height just before the step's layout
    // is animated, it changes the step's other constraints in the same animation.
    using Alongside = std::function<void(CGFloat height)>;

    // Gives the banner its text and opens it to the height its content needs, over 0.3 s; a
    // `scrollView` goes back to its top first, and once the banner is open brings the `marked`
    // row into sight with the banner where both fit (a row low in a long form would stay under
    // the card's button); where they don't, the banner stays in sight.
    void show(UIView& stepView, const std::string& text,
              const std::shared_ptr<UIScrollView>& scrollView,
              const std::shared_ptr<UIView>& marked = nullptr,
              const Alongside& alongside = nullptr);
    // Closes an open banner over 0.3 s; does nothing while it is closed.
    void hide(UIView& stepView, const Alongside& alongside = nullptr);

    bool isDisplayed() const { return isDisplayed_; }

    std::weak_ptr<QVPreloginAlertView> view;
    std::shared_ptr<NSLayoutConstraint> heightConstraint;

    static constexpr double kDuration = 0.3;

  private:
    void _animateHeight(UIView& stepView, CGFloat height, const Alongside& alongside,
                        std::function<void()> completion = nullptr);

    bool isDisplayed_ = false;
};
