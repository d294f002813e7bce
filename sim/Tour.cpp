#include "sim/Tour.h"

namespace lumora::sim {

const std::vector<std::string>& tourScript() {
    static const std::vector<std::string> script = {
        // The launch screen while its splash plays.
        "wait 0.5",
        "screenshot tour-01-launch.png",
        // Where the launch leads: the home screen when signed in, else the sign-in flow.
        "idle",
        "screenshot tour-02-first-screen.png",
        "tree",
    };
    return script;
}

}  // namespace lumora::sim
