#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumora::sim {

// Signs a sample user of the devserver in through the account manager, as a finished sign-in
// leaves the app, and marks the first launch done so start-up keeps the session. Runs the main
// loop until the sign-in ends; answers the reason when it fails.
std::optional<std::string> signInSampleUser(const std::string& email,
                                            const std::filesystem::path& fixturesFolder);

}  // namespace lumora::sim
