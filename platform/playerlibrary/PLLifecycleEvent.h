#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"

class PLPlaybackSession;

inline constexpr const char* kPLLifecycleEventReady = "kPLLifecycleEventReady";
inline constexpr const char* kPLLifecycleEventEnd = "kPLLifecycleEventEnd";
inline constexpr const char* kPLLifecycleEventFail = "kPLLifecycleEventFail";
inline constexpr const char* kPLLifecycleEventResumeComplete = "kPLLifecycleEventResumeComplete";
inline constexpr const char* kPLLifecycleEventResumeFail = "kPLLifecycleEventResumeFail";
inline constexpr const char* kPLLifecycleEventPlay = "kPLLifecycleEventPlay";
inline constexpr const char* kPLLifecycleEventPause = "kPLLifecycleEventPause";

// Something that happened to a playback: its type, the session it concerns (none for a failure
// before any session), and for failures the error.
struct PLLifecycleEvent {
    std::string eventType;
    std::shared_ptr<PLPlaybackSession> session;
    std::optional<NSError> error{};
    nlohmann::json properties = nlohmann::json::object();
};
