/*
 * Scope-bound test helpers. LogCapture adds a sink writing to its own string stream to Log and
 * removes it on destruction. VerboseLogging sets the logger to trace and restores the earlier
 * level.
 */
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>

#include "platform/foundation/Log.h"

namespace lumora::test {

// Collects what is logged while it lives.
class LogCapture {
  public:
    // stream_ is declared before sink_, so it is built before the sink that writes into it and
    // destroyed after it.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_st>(stream_)) {
        Log::addSink(sink_);
    }
    ~LogCapture() { Log::removeSink(sink_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return stream_.str(); }

  private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::sinks::ostream_sink_st> sink_;
};

// Lets every level through for the test's lifetime.
class VerboseLogging {
  public:
    // The level in force is saved for the destructor to restore.
    VerboseLogging() : level_(Log::logger().level()) {
        Log::logger().set_level(spdlog::level::trace);
    }
    ~VerboseLogging() { Log::logger().set_level(level_); }
    VerboseLogging(const VerboseLogging&) = delete;
    VerboseLogging& operator=(const VerboseLogging&) = delete;

  private:
    spdlog::level::level_enum level_;
};

}  // namespace lumora::test
