#include "platform/foundation/NSTimeZone.h"

#include "platform/foundation/SharedInstance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>

#include <date/tz.h>

namespace {

std::mutex defaultZoneMutex;
std::optional<NSTimeZone> defaultZone;

long long wholeSeconds(NSTimeInterval seconds) {
    if (std::isnan(seconds)) {
        return 0;
    }
    const NSTimeInterval limit = NSTimeZone::dateLimit;
    return static_cast<long long>(std::floor(std::clamp(seconds, -limit, limit)));
}

}  // namespace

std::optional<NSTimeZone> NSTimeZone::timeZoneWithName(const std::string& name) {
    try {
        const date::time_zone* zone = date::locate_zone(name);
        return NSTimeZone(zone, 0, std::string(zone->name()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

NSTimeZone NSTimeZone::timeZoneForSecondsFromGMT(long seconds) {
    if (seconds == 0) {
        return NSTimeZone(nullptr, 0, "GMT");
    }
    const long minutes = std::abs(seconds) / 60;
    char name[48];
    std::snprintf(name, sizeof name, "GMT%c%02ld%02ld", seconds < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return NSTimeZone(nullptr, seconds, name);
}

NSTimeZone NSTimeZone::systemTimeZone() {
    if (const char* tz = std::getenv("TZ")) {
        const std::string name = tz[0] == ':' ? tz + 1 : tz;
        if (auto zone = timeZoneWithName(name.empty() ? "UTC" : name)) {
            return *zone;
        }
    }
    try {
        const date::time_zone* zone = date::current_zone();
        return NSTimeZone(zone, 0, std::string(zone->name()));
    } catch (const std::exception&) {
        return timeZoneForSecondsFromGMT(0);
    }
}

NSTimeZone NSTimeZone::defaultTimeZone() {
    {
        const std::lock_guard lock(defaultZoneMutex);
        if (defaultZone) {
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
    if (!zone_) {
        return fixedOffset_;
    }
    const date::sys_seconds instant{
        std::chrono::seconds(wholeSeconds(date.timeIntervalSince1970()))};
    return static_cast<long>(zone_->get_info(instant).offset.count());
}

long long NSTimeZone::localSecondsForDate(NSDate date) const {
    return wholeSeconds(date.timeIntervalSince1970()) + secondsFromGMTForDate(date);
}

NSDate NSTimeZone::dateForLocalSeconds(long long localSeconds) const {
    long offset = fixedOffset_;
    if (zone_) {
        const date::local_seconds local{std::chrono::seconds(localSeconds)};
        // For a skipped or repeated time, `first` is the period before the change.
        offset = static_cast<long>(zone_->get_info(local).first.offset.count());
    }
    return NSDate(static_cast<NSTimeInterval>(localSeconds - offset));
}
