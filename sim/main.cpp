#include <cstdio>
#include <string>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/RunLoop.h"

namespace {
std::string infoValue(const char* key) {
    auto value = NSBundle::mainBundle()->objectForInfoDictionaryKey(key);
    return value && value->is_string() ? value->get<std::string>() : "?";
}
}  // namespace

int main() {
    RunLoop& loop = RunLoop::main();
    loop.post([&loop] {
        std::printf("Lumora %s (build %s)\n", infoValue("CFBundleShortVersionString").c_str(),
                    infoValue("CFBundleVersion").c_str());
        loop.stop();
    });
    loop.run();
    return 0;
}
