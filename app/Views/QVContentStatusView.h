#pragma once

#include <memory>
#include <utility>

#include "app/Views/QVBaseView.h"

// An overlay that covers its superview below a top spacing, for a screen's loading and error
// states (the loading overlay derives from it).
class QVContentStatusView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;

    // Makes the overlay (its nib embedded), adds it to `superview` and pins it to the
    // superview's full width, from `topSpacing` down to the bottom.
    template <typename View = QVContentStatusView, typename... Args>
    static std::shared_ptr<View> initWithSuperview(UIView& superview, CGFloat topSpacing,
                                                   Args&&... args) {
        auto view = make<View>(std::forward<Args>(args)...);
        view->_placeInSuperview(superview, topSpacing);
        return view;
    }

    // The top spacing kept from the initialiser.
    CGFloat headerHeight = 0;

  private:
    void _placeInSuperview(UIView& superview, CGFloat topSpacing);
};
