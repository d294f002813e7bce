#pragma once

#include <memory>
#include <string>

#include "platform/media/AVPlayer.h"
#include "platform/ui/CALayer.h"

// Shows a player's video. The stand-in decodes no pictures: it draws a dark frame with what the
// segment playing says it shows (the programme's or the advert's title) and the current time
// against the duration ("LIVE" for a live stream) over a thin bar of what is loaded and played,
// so a screenshot shows what plays. While the player's picture goes out over AirPlay it stays
// black.
class AVPlayerLayer : public CALayer {
  public:
    static std::shared_ptr<AVPlayerLayer> playerLayerWithPlayer(std::shared_ptr<AVPlayer> player);

    std::shared_ptr<AVPlayer> player;

    // The lines the frame shows now: title, then time or state.
    std::pair<std::string, std::string> frameText() const;

    void drawInContext(CGContext& context) override;

  private:
    void _drawProgress(CGContext& context) const;
};

// "m:ss" or "h:mm:ss" of whole seconds (truncated); "--:--" for a time without a number.
std::string AVPlayerTimeText(double seconds);
