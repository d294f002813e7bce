#pragma once

#include <memory>

#include "app/Views/QVBaseView.h"
#include "platform/ui/UIColor.h"

// The pulsing indicator, as far as the sign-in steps need it: started in a colour it shows,
// stopped it hides.
class QVLoadingAnimationView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;

    // Shows the view; a running indicator keeps its colour.
    void startAnimationWithColor(const std::shared_ptr<UIColor>& color);
    // Hides the view; a later start begins anew.
    void stopAnimation();

    bool hasStarted = false;

    // Drawn in code: there is no nib to embed (public: make() calls it).
    void _commonInit() override { setHasBeenInitialised(true); }
};
