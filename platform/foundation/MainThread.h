#pragma once

// Whether the calling thread is the process's main thread, the one the main run loop runs on.
bool isMainThread();

namespace lumora::main_thread_detail {
[[noreturn]] void calledOffMainThread(const char* file, int line, const char* function);
}

// Stops the process with the caller's name when called off the main thread. Only the sanitizer
// build checks; elsewhere it compiles to nothing.
#ifdef LUMORA_MAIN_THREAD_CHECKS
#define LUMORA_ASSERT_MAIN_THREAD() \
    (isMainThread()                 \
         ? (void)0                  \
         : ::lumora::main_thread_detail::calledOffMainThread(__FILE__, __LINE__, __func__))
#else
#define LUMORA_ASSERT_MAIN_THREAD() ((void)0)
#endif
