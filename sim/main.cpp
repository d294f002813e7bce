#include <cstdio>

#include "platform/foundation/RunLoop.h"

int main() {
    RunLoop& loop = RunLoop::main();
    loop.post([&loop] {
        std::printf("Lumora %s (build %s)\n", "1.0.0", "120");
        loop.stop();
    });
    loop.run();
    return 0;
}
