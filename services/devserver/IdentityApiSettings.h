#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace lumora::devserver {

class DevServerStore;

struct IdentityApiSettings {
    // The server's "now", for session and registration-token expiry and the age check. Empty: the
    // system clock. Called on the server's worker threads.
    std::function<std::chrono::system_clock::time_point()> now{};
    // The API key every call must carry. Empty: any key that is not empty.
    std::string apiKey{};
    // PBKDF2 rounds for each password hash.
    int passwordHashIterations = 310'000;
    // Called after each password is hashed or checked, on the worker thread that did it (tests
    // see that an unknown login costs a check too).
    std::function<void()> passwordHashed{};
    // Where accounts, sessions and password-reset mails are kept across runs. None: in memory.
    DevServerStore* store = nullptr;
};

}  // namespace lumora::devserver
