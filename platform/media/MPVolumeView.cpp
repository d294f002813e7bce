/*
 * Keeps a registry of the route button views now alive, builds the route picker's choices from the
 * audio session's AirPlay devices, and carries route changes to every view. The constructor adds
 * the view to the registry and the destructor removes it. make() then adds the button and sets its
 * tap target, which needs the view's shared pointer and so cannot happen inside the constructor.
 * On a route change, _wirelessRouteDidChange first refreshes the picker if it is still shown. It
 * then marks each view whose state differs and posts the notification for it.
 */
#include "platform/media/MPVolumeView.h"

#include <algorithm>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UIDevice.h"
#include "platform/media/AVAudioSession.h"
#include "platform/ui/UISystemSheet.h"

namespace {

// Every route button view alive, in the order they were made (main thread only).
std::vector<MPVolumeView*>& volumeViews() {
    // Raw pointers that own nothing: each entry is valid only between its view's constructor and
    // destructor.
    static std::vector<MPVolumeView*> views;
    return views;
}

// The route picker on screen, which follows the route while it shows.
struct RoutePicker {
    std::weak_ptr<UISystemSheet> sheet;
};

std::weak_ptr<UISystemSheet>& routePicker() {
    // Only a weak pointer is kept, so the sheet is never kept alive here; once it is gone, lock()
    // yields null and no refresh happens.
    return SharedInstance<RoutePicker>::get()->sheet;
}

// The device itself and the AirPlay devices in reach, the route in force ticked.
std::vector<UISystemSheetChoice> routeChoices() {
    // The current AirPlay device's name, empty when the route is the device itself; it decides
    // which choice is ticked.
    auto& audio = AVAudioSession::sharedInstance();
    const auto current = audio.airPlayDeviceName();
    std::vector<UISystemSheetChoice> choices;
    // The first choice is always the device itself, ticked exactly when no AirPlay device is
    // current; choosing it disconnects AirPlay.
    choices.push_back({UIDevice::currentDevice()->model(), !current, false,
                       [] { AVAudioSession::sharedInstance().disconnectAirPlay(); }});
    for (const auto& device : audio.airPlayDevices()) {
        // Each action captures the name by value, so it connects that device even after the list
        // it came from is gone.
        choices.push_back({device.name, current == device.name, false, [name = device.name] {
                               AVAudioSession::sharedInstance().connectAirPlayDeviceNamed(name);
                           }});
    }
    return choices;
}

}  // namespace

MPVolumeView::MPVolumeView(const CGRect& frame)
    : UIView(frame), routeButton_(std::make_shared<UIButton>(CGRect{{0, 0}, frame.size})) {
    routeButton_->accessibilityIdentifier = "airplayRouteButton";
    // A view made while AirPlay is already active starts with its button selected.
    wirelessRouteActive_ = AVAudioSession::sharedInstance().isAirPlayActive();
    routeButton_->setSelected(wirelessRouteActive_);
    volumeViews().push_back(this);
}

std::shared_ptr<MPVolumeView> MPVolumeView::make(const CGRect& frame) {
    auto view = std::make_shared<MPVolumeView>(frame);
    view->addSubview(view->routeButton_);
    view->routeButton_->addTarget(view, &MPVolumeView::_routeButtonTapped,
                                  UIControlEventTouchUpInside);
    return view;
}

void MPVolumeView::presentRoutePicker() {
    // Any earlier sheet is no longer followed: only the latest one presented is refreshed on route
    // changes.
    routePicker() = UISystemSheet::present("airPlayRoutePicker", "AirPlay", routeChoices());
}

MPVolumeView::~MPVolumeView() {
    std::erase(volumeViews(), this);
}

void MPVolumeView::setRouteButtonImage(std::shared_ptr<UIImage> image, UIControlState state) {
    routeButton_->setImage(std::move(image), state);
}

void MPVolumeView::layoutSubviews() {
    UIView::layoutSubviews();
    routeButton_->setFrame(bounds());
}

void MPVolumeView::_wirelessRouteDidChange(bool active) {
    // The picker's choices are rebuilt with the same title, so the tick moves to the new route
    // while the sheet is open.
    if (const auto picker = routePicker().lock(); picker && picker->isPresented()) {
        picker->setContent(picker->title(), routeChoices());
    }
    // A copy is walked because notification observers may create or destroy views; the find on the
    // live registry skips views destroyed meanwhile.
    const auto views = volumeViews();
    for (auto* view : views) {
        // Views already in the new state are skipped, so one change never posts twice for a view.
        if (std::find(volumeViews().begin(), volumeViews().end(), view) == volumeViews().end() ||
            view->wirelessRouteActive_ == active) {
            continue;
        }
        view->wirelessRouteActive_ = active;
        view->routeButton_->setSelected(active);
        NSNotificationCenter::defaultCenter().postNotificationName(
            MPVolumeViewWirelessRouteActiveDidChangeNotification, view->weak_from_this().lock());
    }
}
