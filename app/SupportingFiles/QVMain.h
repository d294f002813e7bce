#pragma once

#include <nlohmann/json.hpp>

// The process entry of the app: the application loop with QVAppDelegate as its delegate, until
// the loop stops. Answers the exit code. `launchOptions`: what the system starts the app for.
int QVMain(int argc, char** argv, const nlohmann::json& launchOptions = nlohmann::json::object());
