/*
 * Keeps a process-wide current locale behind a mutex; while no override is set, each call reads
 * the locale named by the environment again. setCurrentLocale also registers resetCurrentLocale as
 * a hook with SharedInstanceRegistry, and the day-period symbols are chosen by matching the
 * identifier's region prefix.
 */
#include "platform/foundation/NSLocale.h"

#include "platform/foundation/SharedInstance.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

namespace {

std::mutex currentLocaleMutex;
std::optional<NSLocale> currentLocaleOverride;

// The regions whose English writes the day periods in lower case.
bool usesLowerCaseDayPeriods(std::string_view identifier) {
    for (const std::string_view region : {"en_GB", "en_AU", "en_NZ", "en_IE", "en_ZA"}) {
        // A prefix match, so "en_GB.UTF-8" counts too; an identifier shorter than the region never
        // matches.
        if (identifier.substr(0, region.size()) == region) {
            return true;
        }
    }
    return false;
}

std::string identifierFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) {
            continue;
        }
        std::string identifier(value);
        // Drops the codeset and modifier from the first '.' or '@': "de_DE.UTF-8@euro" becomes
        // "de_DE".
        identifier = identifier.substr(0, identifier.find_first_of(".@"));
        if (identifier == "C" || identifier == "POSIX") {
            // C or POSIX ends the search instead of trying the next variable, so LANG is not read
            // once LC_ALL is "C".
            break;
        }
        return identifier;
    }
    return "en_US_POSIX";
}

}  // namespace

NSLocale NSLocale::currentLocale() {
    {
        // The lock covers only the override, and is released before the environment is read.
        const std::lock_guard lock(currentLocaleMutex);
        if (currentLocaleOverride) {
            return *currentLocaleOverride;
        }
    }
    return NSLocale(identifierFromEnvironment());
}

void NSLocale::setCurrentLocale(const NSLocale& locale) {
    SharedInstanceRegistry::add(&resetCurrentLocale);
    const std::lock_guard lock(currentLocaleMutex);
    currentLocaleOverride = locale;
}

void NSLocale::resetCurrentLocale() {
    const std::lock_guard lock(currentLocaleMutex);
    currentLocaleOverride.reset();
}

const char* NSLocale::AMSymbol() const {
    return usesLowerCaseDayPeriods(identifier_) ? "am" : "AM";
}

const char* NSLocale::PMSymbol() const {
    return usesLowerCaseDayPeriods(identifier_) ? "pm" : "PM";
}
