/*
 * Builds zones from the TZ variable, the system's /etc/localtime or a fixed offset, and converts
 * between instants and wall-clock seconds. A zone either holds shared TimeZoneRules, which give
 * the offset for each instant and each local time, or holds no rules and a fixed offset. The
 * default zone is an override behind a mutex; without it, every call falls back to systemTimeZone.
 * The /etc/localtime zone is read once per process and cached.
 */
#include "platform/foundation/NSTimeZone.h"

#include "platform/foundation/SharedInstance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace {

std::mutex defaultZoneMutex;
std::optional<NSTimeZone> defaultZone;

long long wholeSeconds(NSTimeInterval seconds) {
    if (std::isnan(seconds)) {
        return 0;
    }
    const NSTimeInterval limit = NSTimeZone::dateLimit;
    // Values are clamped to plus or minus dateLimit before flooring, so the cast cannot overflow.
    // Flooring turns -0.5 into -1, so an instant just before 1970 belongs to the second before it.
    return static_cast<long long>(std::floor(std::clamp(seconds, -limit, limit)));
}

}  // namespace

std::optional<NSTimeZone> NSTimeZone::timeZoneWithName(const std::string& name) {
    if (auto rules = TimeZoneRules::named(name)) {
        // A named zone carries 0 as its fixed offset; its rules give every offset.
        return NSTimeZone(std::move(rules), 0, name);
    }
    return std::nullopt;
}

NSTimeZone NSTimeZone::timeZoneForSecondsFromGMT(long seconds) {
    if (seconds == 0) {
        return NSTimeZone(nullptr, 0, "GMT");
    }
    // Leftover seconds are dropped from the name but kept in the offset: 19800 gives "GMT+0530",
    // -3600 gives "GMT-0100".
    const long minutes = std::abs(seconds) / 60;
    char name[48];
    std::snprintf(name, sizeof name, "GMT%c%02ld%02ld", seconds < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return NSTimeZone(nullptr, seconds, name);
}

NSTimeZone NSTimeZone::systemTimeZone() {
    if (const char* tz = std::getenv("TZ")) {
        // A leading ':' is stripped, and a TZ that is empty or only ":" is read as UTC.
        const std::string name = tz[0] == ':' ? tz + 1 : tz;
        if (auto zone = timeZoneWithName(name.empty() ? "UTC" : name)) {
            return *zone;
        }
        // As the C library does, a value that names no zone is read as a rule ("JST-9").
        if (auto rules = tz[0] == ':' ? nullptr : TimeZoneRules::fromRule(name)) {
            return NSTimeZone(std::move(rules), 0, name);
        }
    }
    // Only the local zone's own file is read, never the database's list of zones.
    static const std::optional<NSTimeZone> local = []() -> std::optional<NSTimeZone> {
        const std::filesystem::path file = "/etc/localtime";
        auto rules = TimeZoneRules::fromFile(file.string());
        if (!rules) {
            return std::nullopt;
        }
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(file, error).string();
        // A link ending ".../zoneinfo/Europe/London" gives the name "Europe/London". When the file
        // is not a link, error is set, target is empty and the name comes from /etc/timezone.
        if (const auto folder = target.rfind("zoneinfo/"); folder != std::string::npos) {
            return NSTimeZone(std::move(rules), 0, target.substr(folder + 9));
        }
        std::string name;
        std::ifstream("/etc/timezone") >> name;
        return NSTimeZone(std::move(rules), 0, name.empty() ? "Local" : name);
    }();
    // With no readable /etc/localtime the result is GMT.
    return local.value_or(timeZoneForSecondsFromGMT(0));
}

NSTimeZone NSTimeZone::defaultTimeZone() {
    {
        const std::lock_guard lock(defaultZoneMutex);
        if (defaultZone) {
            // The lock is released before systemTimeZone runs, and that call reads files and the
            // environment.
            return *defaultZone;
        }
    }
    return systemTimeZone();
}

void NSTimeZone::setDefaultTimeZone(const NSTimeZone& zone) {
    SharedInstanceRegistry::add(&resetDefaultTimeZone);
    const std::lock_guard lock(defaultZoneMutex);
    defaultZone = zone;
}

void NSTimeZone::resetDefaultTimeZone() {
    const std::lock_guard lock(defaultZoneMutex);
    defaultZone.reset();
}

long NSTimeZone::secondsFromGMTForDate(NSDate date) const {
    return rules_ ? rules_->offsetAt(wholeSeconds(date.timeIntervalSince1970())) : fixedOffset_;
}

long long NSTimeZone::localSecondsForDate(NSDate date) const {
    // Whole UTC seconds plus the offset in force at that instant.
    return wholeSeconds(date.timeIntervalSince1970()) + secondsFromGMTForDate(date);
}

NSDate NSTimeZone::dateForLocalSeconds(long long localSeconds) const {
    // With rules, the offset is chosen for the local time itself; otherwise the fixed offset is
    // subtracted.
    const long offset = rules_ ? rules_->offsetForLocalTime(localSeconds) : fixedOffset_;
    return NSDate(static_cast<NSTimeInterval>(localSeconds - offset));
}
