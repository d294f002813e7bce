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

// From the sign-in landing, types the new viewer Nora's e-mail, names and password into the
// registration form, moving on with the return key, as the keyboard covers the rows below the
// one being typed in; the birth year's picker is up at the end.
inline const std::string kTypeNorasDetails =
    "tap #registerButton\n"
    "idle\n"
    "tap #emailAddressFieldView\n"
    "idle\n"
    "type nora@lumora.test\n"
    "key return\n"
    "type Nora\n"
    "key return\n"
    "type Newman\n"
    "key return\n"
    "type lumora-nora-3\n"
    "key return\n";

// The same, then the picker's Done puts it away and the form scrolls to its foot (terms not yet
// accepted).
inline const std::string kFillInNorasRegistration = kTypeNorasDetails +
                                                    "tap Done\n"
                                                    "drag #contentView 0 -400\n";

// What the run printed for one step: from the line "== STEP" (its script's `echo == STEP`) up to
// the next step.
std::string echoedStep(const HostRun& run, const std::string& name);

// Skips the player forward 30 s `times` times: the controls fade 3 s after they show, so each
// round shows them, skips up to four times and lets them fade again.
std::string skipForward(int times);

// From a first launch: the push prompt answered, the app sent to the background, and a pushed
// link opens the video full screen (the script goes on while it starts).
inline std::string openVideoFromAPush(const std::string& showId, const std::string& videoId) {
    return "idle\n"
           "tap #okButton\n"
           "wait 1\n"
           "background\n"
           "push {\"link\": {\"type\": \"video\", \"showId\": \"" +
           showId + "\", \"videoId\": \"" + videoId + "\"}}\n";
}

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
