#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class UIViewController;

// How the social network's own sign-in ended.
struct SocialProviderOutcome {
    enum class Kind { Granted, Cancelled, Failed };

    // The network let the user in; `socialIdentity` is what it tells of them: "providerUID"
    // (required), and any of "email", "firstName", "lastName", "birthYear", "photoURL".
    static SocialProviderOutcome granted(nlohmann::json socialIdentity) {
        return {Kind::Granted, std::move(socialIdentity), 0};
    }
    static SocialProviderOutcome cancelled() { return {Kind::Cancelled, nullptr, 0}; }
    // The network refused, with the identity service's code for it (403001: its session is no
    // longer valid).
    static SocialProviderOutcome failed(long errorCode) {
        return {Kind::Failed, nullptr, errorCode};
    }

    Kind kind;
    nlohmann::json socialIdentity;
    long errorCode;
};

// The social network's part of a social sign-in, which happens outside the app (its own app or
// pages, over `presentingController`). The host or a test supplies it: it gets the provider's
// name and the sign-in's parameters, and calls `finish` once, on the main run loop, when the user
// is done there.
using SocialProviderStep =
    std::function<void(const std::string& provider, const nlohmann::json& parameters,
                       const std::shared_ptr<UIViewController>& presentingController,
                       std::function<void(SocialProviderOutcome)> finish)>;
