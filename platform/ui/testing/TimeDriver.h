#pragma once

// Lets time pass for what the interface schedules (animations, transitions, delayed performs):
// on a manual clock, moves it forward, firing each timer at its own date; on the system clock
// (the host), runs the main run loop for that long. Then runs the tasks posted for the next turn.
class TimeDriver {
  public:
    static void advance(double seconds);
};
