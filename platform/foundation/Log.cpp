#include "platform/foundation/Log.h"

#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/sinks/syslog_sink.h>

namespace {

// The logger's one sink. It fans out to the others under its own lock, so sinks can come and go
// while other threads (the devserver's) log.
const std::shared_ptr<spdlog::sinks::dist_sink_mt>& fanOut() {
    static const auto sink = std::make_shared<spdlog::sinks::dist_sink_mt>();
    return sink;
}

}  // namespace

spdlog::logger& Log::logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        fanOut()->add_sink(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        fanOut()->add_sink(
            std::make_shared<spdlog::sinks::syslog_sink_mt>("lumora", 0, LOG_USER, true));
        auto made = std::make_shared<spdlog::logger>("lumora", fanOut());
        made->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %s:%# %!: %v");
        made->set_level(spdlog::level::err);
        return made;
    }();
    return *logger;
}

void Log::addSink(std::shared_ptr<spdlog::sinks::sink> sink) {
    logger();
    fanOut()->add_sink(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    fanOut()->remove_sink(sink);
}
