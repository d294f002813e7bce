#pragma once

#include <memory>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIView.h"

// Posted by each route button view (as object) when an AirPlay route comes or goes.
inline constexpr const char* MPVolumeViewWirelessRouteActiveDidChangeNotification =
    "MPVolumeViewWirelessRouteActiveDidChangeNotification";

// The AirPlay route button. Tapping it opens the system's route picker: a sheet listing the device
// itself and the AirPlay devices in reach (AVAudioSession), the route in force ticked. Whichever
// way the route changes, every route button shows it as active (its button selected) and posts
// the notification. No volume slider is drawn.
class MPVolumeView : public UIView {
  public:
    explicit MPVolumeView(const CGRect& frame = CGRectZero);
    static std::shared_ptr<MPVolumeView> make(const CGRect& frame);
    ~MPVolumeView() override;

    bool showsVolumeSlider = true;
    bool showsRouteButton() const { return !routeButton_->isHidden(); }
    void setShowsRouteButton(bool shows) { routeButton_->setHidden(!shows); }
    void setRouteButtonImage(std::shared_ptr<UIImage> image, UIControlState state);
    bool wirelessRouteActive() const { return wirelessRouteActive_; }
    const std::shared_ptr<UIButton>& routeButton() const { return routeButton_; }

    void layoutSubviews() override;

    // The audio session's route changed: every route button view follows it.
    static void _wirelessRouteDidChange(bool active);

    // The route picker, as the route button's tap shows it.
    static void presentRoutePicker();

  private:
    std::shared_ptr<UIButton> routeButton_;
    bool wirelessRouteActive_ = false;

    void _routeButtonTapped() { presentRoutePicker(); }
};
