#include "platform/foundation/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/sinks/syslog_sink.h>

spdlog::logger& Log::logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto system = std::make_shared<spdlog::sinks::syslog_sink_mt>("lumora", 0, LOG_USER, true);
        auto made =
            std::make_shared<spdlog::logger>("lumora", spdlog::sinks_init_list{console, system});
        made->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %s:%# %!: %v");
        made->set_level(spdlog::level::err);
        return made;
    }();
    return *logger;
}

void Log::addSink(std::shared_ptr<spdlog::sinks::sink> sink) {
    logger().sinks().push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    std::erase(logger().sinks(), sink);
}
