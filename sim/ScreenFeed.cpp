/*
 * A timer descriptor watched on the main run loop calls `_tick`, which decides whether to draw.
 * `refresh` renders the screen and checks the renderer's damage against the last bitmap. When
 * pixels changed, it encodes a PNG and publishes a numbered frame under `mutex_`. Viewer threads
 * block in `frameAfter` on `changed_` until a newer number arrives or the feed closes. `watch`
 * keeps the viewer count that `_tick` reads.
 */
#include "sim/ScreenFeed.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/UIAnimationActivity.h"
#include "platform/ui/render/CairoBitmap.h"

namespace lumora::sim {

ScreenFeed::ScreenFeed(double stillInterval, double movingInterval)
    : stillInterval_(stillInterval), movingInterval_(movingInterval) {}

// Viewers are woken first. The watch is then cancelled before the descriptor is closed, so the run
// loop stops polling it before it goes away.
ScreenFeed::~ScreenFeed() {
    close();
    timerWatch_.cancel();
    if (timer_ >= 0) {
        ::close(timer_);
    }
}

void ScreenFeed::start() {
    // On failure `timer_` stays -1 and no ticks come; only an explicit `refresh` draws.
    timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer_ < 0) {
        LOG_ERROR("The viewer's frame clock could not be made: {}", std::strerror(errno));
        return;
    }
    // Splits the interval for itimerspec: 1/30 s gives 0 s and about 33,333,333 ns. The timer
    // always fires at the moving rate; `_tick` applies the still rate by skipping ticks.
    const auto seconds = static_cast<time_t>(movingInterval_);
    const auto nanoseconds = static_cast<long>(std::fmod(movingInterval_, 1.0) * 1e9);
    const itimerspec every{{seconds, nanoseconds}, {seconds, nanoseconds}};
    timerfd_settime(timer_, 0, &every, nullptr);
    timerWatch_ = RunLoop::main().watchDescriptor(timer_, POLLIN, [this](short) { _tick(); });
}

void ScreenFeed::_tick() {
    std::uint64_t expirations = 0;
    // Reading drains the expiration count so the descriptor stops polling readable. A failed read
    // skips the tick.
    if (read(timer_, &expirations, sizeof expirations) < 0) {
        return;
    }
    {
        std::scoped_lock lock(mutex_);
        // With nobody watching, drawing stops once a frame exists. Before the first frame it draws
        // anyway, so a first viewer finds a picture.
        if (watchers_ == 0 && latest_) {
            return;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < nextDrawing_) {
        return;
    }
    // With nothing animating, a draw waits until `stillInterval_` has passed. At the defaults (0.1
    // s and 1/30 s), that is about every third tick.
    if (now - lastDrawing_ < stillInterval_ && !UIAnimationActivity::isAnimatingOnScreen()) {
        return;
    }
    refresh();
}

void ScreenFeed::refresh() {
    const auto began = std::chrono::steady_clock::now();
    lastDrawing_ = began;
    const CGBitmap& bitmap = renderer_.render();
    // The pause before the next draw is as long as this render took: a 50 ms render leaves the app
    // 50 ms.
    nextDrawing_ = std::chrono::steady_clock::now() + (std::chrono::steady_clock::now() - began);
    // No changed pixel means no new frame, and the frame number stays put.
    if (!_takeChanges(bitmap, renderer_.lastDamage())) {
        return;
    }
    auto png = CairoBitmap::pngData(bitmap);
    if (!png) {
        return;
    }
    const CGSize points = UIScreen::mainScreen()->bounds().size;
    {
        std::scoped_lock lock(mutex_);
        // Numbers start at 1 and rise by one, so `frameAfter(0)` returns any frame at once.
        const std::uint64_t number = latest_ ? latest_->number + 1 : 1;
        latest_ = std::make_shared<const ScreenFrame>(ScreenFrame{number, points, std::move(*png)});
    }
    changed_.notify_all();
}

bool ScreenFeed::_takeChanges(const CGBitmap& frame, const DamageRegion& damage) {
    // A size change, such as a rotation, counts as changed and replaces the stored bitmap whole.
    if (frame.width != lastBitmap_.width || frame.height != lastBitmap_.height) {
        lastBitmap_ = frame;
        return true;
    }
    // Only the redrawn pixels can differ from the last picture.
    bool changed = false;
    const PixelRect whole = {0, 0, frame.width, frame.height};
    for (const PixelRect& damaged : damage.rects()) {
        const PixelRect rect = damaged.intersection(whole);
        for (int y = rect.top; y < rect.bottom; ++y) {
            const auto offset = static_cast<std::ptrdiff_t>(y) * frame.width;
            const auto from = frame.pixels.begin() + offset;
            const auto to = lastBitmap_.pixels.begin() + offset;
            // Row by row within each damaged rectangle: only differing spans are copied.
            // `lastBitmap_` stays equal to the last picture drawn.
            if (!std::equal(from + rect.left, from + rect.right, to + rect.left)) {
                std::copy(from + rect.left, from + rect.right, to + rect.left);
                changed = true;
            }
        }
    }
    return changed;
}

void ScreenFeed::close() {
    {
        std::scoped_lock lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

bool ScreenFeed::isClosed() const {
    std::scoped_lock lock(mutex_);
    return closed_;
}

Cancellation ScreenFeed::watch() {
    std::scoped_lock lock(mutex_);
    ++watchers_;
    // Releasing the answer lowers the count under the same mutex.
    return Cancellation([this] {
        std::scoped_lock lock(mutex_);
        --watchers_;
    });
}

std::shared_ptr<const ScreenFrame> ScreenFeed::frameAfter(std::uint64_t seen,
                                                          std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups. On timeout, `wait_for` answers the
    // predicate's current value.
    const bool arrived = changed_.wait_for(
        lock, timeout, [&] { return closed_ || (latest_ && latest_->number > seen); });
    // A closed feed answers nothing, even if a newer frame is there.
    if (!arrived || closed_) {
        return nullptr;
    }
    return latest_;
}

}  // namespace lumora::sim
