#include "platform/foundation/MainThread.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

bool isMainThread() {
    // On Linux the main thread's id is the process id.
    return gettid() == getpid();
}

namespace lumora::main_thread_detail {
void calledOffMainThread(const char* file, int line, const char* function) {
    std::fprintf(stderr, "%s:%d: %s must be called on the main thread\n", file, line, function);
    std::abort();
}
}  // namespace lumora::main_thread_detail
