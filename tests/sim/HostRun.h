#pragma once

#include <filesystem>
#include <string>

namespace lumora::test {

struct HostRun {
    int exitStatus = -1;
    std::string output;
};

// Runs the lumora program with `arguments` and a script of `lines` (written into `folder`; none
// when empty) on a clock that runs ahead, standard input closed, its output and errors together.
// Screenshots go to `screenshots`, or to `folder`/shots when none is given.
HostRun runHost(const std::filesystem::path& folder, const std::string& arguments,
                const std::string& lines, std::filesystem::path screenshots = {});

// From the sign-in landing, fills in the registration form for the new viewer Nora (scrolled to
// its foot, terms not yet accepted).
inline const std::string kFillInNorasRegistration =
    "tap #registerButton\n"
    "idle\n"
    "tap #emailAddressFieldView\n"
    "idle\n"
    "type nora@lumora.test\n"
    "tap #firstNameTextField\n"
    "type Nora\n"
    "tap #lastNameTextField\n"
    "type Newman\n"
    "tap #passwordFieldView\n"
    "type lumora-nora-3\n"
    "tap #birthYearFieldView\n"
    "key return\n"
    "drag #contentView 0 -400\n";

// What the run printed for one step: from the line "== STEP" (its script's `echo == STEP`) up to
// the next step.
std::string echoedStep(const HostRun& run, const std::string& name);

// The last line of `output` that holds `marker` ("" when none does).
std::string lastLineWith(const std::string& output, const std::string& marker);

// Skips the player forward 30 s `times` times: the controls fade 3 s after they show, so each
// round shows them, skips up to four times and lets them fade again.
std::string skipForward(int times);

// Shows the player's controls and closes it, back on the show page.
inline const std::string kClosePlayer =
    "tap #videoPlaybackView\n"
    "wait 1\n"
    "tap #exitFullscreenButton\n"
    "idle\n";

// A journey's run in a folder of its own; its screenshots go to journeys/<name> in the build
// folder, for a person to look at.
HostRun runJourney(const std::string& name, const std::string& arguments, const std::string& lines);

}  // namespace lumora::test
