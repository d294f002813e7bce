#pragma once

#include <memory>

#include <spdlog/spdlog.h>

// The logging front. Every call records the file, function and line it comes from. Messages go
// to the system log and the console; the level is fixed at errors, so the lower levels are
// compiled in but never emitted.
namespace Log {
spdlog::logger& logger();
// Adds a sink beside the system log and console (tests read what was logged through one).
void addSink(std::shared_ptr<spdlog::sinks::sink> sink);
void removeSink(const std::shared_ptr<spdlog::sinks::sink>& sink);
}  // namespace Log

#define LOG_ERROR(...) SPDLOG_LOGGER_ERROR(&Log::logger(), __VA_ARGS__)
#define LOG_WARNING(...) SPDLOG_LOGGER_WARN(&Log::logger(), __VA_ARGS__)
#define LOG_INFO(...) SPDLOG_LOGGER_INFO(&Log::logger(), __VA_ARGS__)
#define LOG_DEBUG(...) SPDLOG_LOGGER_DEBUG(&Log::logger(), __VA_ARGS__)
#define LOG_VERBOSE(...) SPDLOG_LOGGER_TRACE(&Log::logger(), __VA_ARGS__)
