#pragma once

#include <memory>

#include "app/Views/QVBaseView.h"
#include "platform/ui/CAShapeLayer.h"
#include "platform/ui/UIColor.h"
#include "shared/Helpers/QVTimerToken.h"

// Posted (object: the view) when a start-up ring reaches 0.9 without the stream becoming ready.
inline constexpr const char* kQVPlayerLoadingViewDidStall = "kQVPlayerLoadingViewDidStall";

// The player's start-up ring: a back ring and a fore ring that fills to 0.9 over 9 s while the
// stream loads, then to 1 and fades away once it is ready. A subclass may change the colours,
// the thickness and whether the fore ring fills or empties.
class QVPlayerLoadingView : public QVBaseView {
  public:
    static constexpr double kLoadingDuration = 9;
    static constexpr double kStallProgress = 0.9;
    static constexpr double kTickInterval = 0.1;
    static constexpr double kProgressPerTick = 0.01;
    static constexpr double kFinishDuration = 0.3;
    static constexpr const char* kProgressAnimationKey = "progressAnimation";

    explicit QVPlayerLoadingView(const CGRect& frame = CGRectZero) : QVBaseView(frame) {}

    virtual std::shared_ptr<UIColor> loopBackgroundColor() const;
    virtual std::shared_ptr<UIColor> loopForegroundColor() const;
    virtual CGFloat borderThickness() const { return 5; }
    // 0: the fore ring fills by its stroke end; 1: it empties by its stroke start.
    virtual int animationMode() const { return 0; }
    virtual void didBeginLoading();
    virtual void didFinishLoading();

    // Moves the fore ring from what it shows now to `endPoint` (0 to 1) over `duration` seconds
    // (none: at once).
    void applyAnimationForEndPoint(double endPoint, double duration);
    // The fraction the fore ring shows at this moment of its animation.
    double displayedProgress() const;

    void layoutSubviews() override;
    void willMoveToSuperview(UIView* newSuperview) override;

    bool hasSetup = false;
    QVTimerToken progressTimer;
    double lastProgress = 0;
    std::shared_ptr<CAShapeLayer> loadingForeLayer;

  private:
    // Sets the rings up once the nib is embedded.
    void _commonInit() override;
    // The fore ring's sweep, as the platform's presentation layer would follow it.
    struct Sweep {
        double from = 0;
        double to = 0;
        double start = 0;
        double duration = 0;
    };

    std::shared_ptr<CAShapeLayer> loadingBackLayer_;
    Cancellation fadeOut_;
    Sweep sweep_;

    void _setup();
    void _tick();
    void _showProgress(double progress);
};
