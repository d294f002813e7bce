#pragma once

#include <memory>

#include "app/Views/QVBaseView.h"
#include "platform/ui/CAShapeLayer.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIImageView.h"

// The pulsing indicator: a disc that grows into a widening ring and thins away, every 0.9 s
// while running.
class QVLoadingAnimationView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;

    // Starts the pulse in `color` and shows the view; a running pulse keeps its colour.
    void startAnimationWithColor(const std::shared_ptr<UIColor>& color);
    // Cancels the next pulse, removes the circle and hides the view; a later start begins anew.
    void stopAnimation();

    static constexpr double pulseDuration = 0.6;
    static constexpr double pulseInterval = 0.9;

    std::weak_ptr<UIImageView> circleImageView;
    std::shared_ptr<CAShapeLayer> circle;
    bool hasStarted = false;

  private:
    void _pulse();
};
