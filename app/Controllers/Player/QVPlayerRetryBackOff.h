#pragma once

// How long the player waits before it fetches a failed stream again: 1 s, then twice as long at
// each failure, up to 30 s. Playing on 30 s past the last failure, or a retry the viewer asks
// for, starts the series again.
class QVPlayerRetryBackOff {
  public:
    static constexpr double kFirstDelay = 1;
    static constexpr double kLongestDelay = 30;
    static constexpr double kResetProgress = 30;

    // A failure at `position`: the wait before its retry; the next failure waits longer.
    double delayAfterFailureAt(double position);
    // The stream played on to `position`.
    void progressTo(double position);
    void reset();

  private:
    double delay_ = kFirstDelay;
    double failedAt_ = 0;
};
