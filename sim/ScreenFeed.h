#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/CGGeometry.h"
#include "platform/foundation/Cancellation.h"
#include "platform/ui/CGBitmap.h"
#include "platform/ui/render/ScreenRenderer.h"

namespace lumora::sim {

// One picture of the screen as the viewer page gets it.
struct ScreenFrame {
    std::uint64_t number = 0;
    CGSize points;    // the screen's size, which turns with the device
    std::string png;  // the PNG file's bytes
};

// The screen as a stream of pictures for viewers on other threads. While anyone watches, the
// main run loop draws the screen: often while something on it animates, a few times a second
// otherwise; it publishes a new frame only when the pixels changed. Its clock is a timer
// descriptor, not a run-loop timer, so it never counts as the app's pending work (the host's
// `idle` stays truthful).
class ScreenFeed {
  public:
    // Draws every `movingInterval` seconds while an animation runs on screen and every
    // `stillInterval` otherwise, and leaves the app at least as long between two pictures as
    // the last one took to draw.
    explicit ScreenFeed(double stillInterval = 0.1, double movingInterval = 1.0 / 30);
    ~ScreenFeed();
    ScreenFeed(const ScreenFeed&) = delete;
    ScreenFeed& operator=(const ScreenFeed&) = delete;

    // Main thread: starts drawing on the main run loop.
    void start();
    // Main thread: draws now, publishing a frame if the screen changed.
    void refresh();
    // Any thread: ends the feed; waiting viewers are woken with nothing.
    void close();

    // Any thread. A viewer counts from `watch` until the answer is released.
    [[nodiscard]] Cancellation watch();
    // Any thread: the first frame after `seen` (0: the latest), waiting up to `timeout`; nothing
    // when none came in time or the feed closed.
    std::shared_ptr<const ScreenFrame> frameAfter(std::uint64_t seen,
                                                  std::chrono::milliseconds timeout);
    bool isClosed() const;

  private:
    void _tick();
    // Brings the last picture up to the frame just drawn; false when no pixel changed.
    bool _takeChanges(const CGBitmap& frame, const DamageRegion& damage);

    const std::chrono::duration<double> stillInterval_;
    const double movingInterval_;
    int timer_ = -1;
    Cancellation timerWatch_;
    std::chrono::steady_clock::time_point lastDrawing_{};
    std::chrono::steady_clock::time_point nextDrawing_{};
    ScreenRenderer renderer_;
    CGBitmap lastBitmap_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::shared_ptr<const ScreenFrame> latest_;
    int watchers_ = 0;
    bool closed_ = false;
};

}  // namespace lumora::sim
