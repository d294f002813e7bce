#pragma once

#include <memory>

#include "platform/cast/CastSessionManagerListener.h"
#include "platform/ui/UIButton.h"

// The cast library's button: tapping it opens the system's device chooser (CastContext). It is
// selected while a session exists and takes its colour from its tint.
class CastButton : public UIButton, public CastSessionManagerListener {
  public:
    explicit CastButton(const CGRect& frame = CGRectZero) : UIButton(frame) {}
    // Made through here, so that it hears the session manager and its own taps.
    static std::shared_ptr<CastButton> make(const CGRect& frame = CGRectZero);

    void didStartSession(CastSessionManager&, const Session&) override { _update(); }
    void didEndSession(CastSessionManager&, const Session&,
                       const std::optional<NSError>&) override {
        _update();
    }

    void drawRect(const CGRect& rect, CGContext& context) override;

  private:
    void _tapped();
    void _update();
};
