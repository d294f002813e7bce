#pragma once

// The orders and answers the library leaves open, chosen explicitly (tests pick each).
struct PLEventOrder {
    // Duration-changed before Ready (default: Ready first).
    bool durationBeforeReady = false;
    // The pre-roll's enter-sequence before Ready (default: after it).
    bool prerollBeforeReady = false;
    // A refused plugin seek still calls its completion, with NO (default); else never.
    bool refusedSeekCompletes = true;
    // A resume always builds a new session (default: only when the current one failed).
    bool resumeMakesNewSession = false;
    // A resume that built a new session sends Ready for it before ResumeComplete.
    bool resumeSendsReady = false;
};
