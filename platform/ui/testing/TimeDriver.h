#pragma once

#include <functional>

// Lets time pass for what the interface schedules (animations, transitions, delayed performs):
// on a manual clock, moves it forward, firing each timer at its own date; on the system clock
// (the host), runs the main run loop for that long. Then runs the tasks posted for the next turn.
//
// Settling waits for a quiet screen: no request in flight, no finite animation or transition
// running, and no one-off timer due within kQuietHorizon. Whether requests are in flight is the
// caller's to say: this library does not link the network.
class TimeDriver {
  public:
    using RequestsInFlight = std::function<bool()>;

    static constexpr double kQuietHorizon = 2;
    static constexpr double kSettleStep = 0.05;

    static void advance(double seconds);

    // Lays out every visible window, as a frame on screen would, and runs the posted tasks.
    static void layOutWindows();
    static bool isQuiet(const RequestsInFlight& requestsInFlight);

    // Runs the loop, network included, until no request is in flight, without letting clock
    // time pass; then lays out. False when requests were still in flight after `limit` seconds
    // of real time.
    static bool finishRequests(const RequestsInFlight& requestsInFlight, double limit);
    // Finishes requests and lets time pass in steps until the screen is quiet; false when it
    // was not within `limit` seconds (of the clock; of real time while requests are in flight).
    static bool settle(const RequestsInFlight& requestsInFlight, double limit);
    // The same without blocking, for a caller already inside the run loop: checks on each
    // step of the clock and calls `done` once, with whether the screen got quiet in time.
    static void whenQuiet(RequestsInFlight requestsInFlight, double limit,
                          std::function<void(bool quiet)> done);
};
