#pragma once

#include <optional>
#include <string>

// The user's language and region ("en_GB"). Only English names exist here; the locale chooses
// between the regions' forms of them (the day-period symbols "AM" / "am").
class NSLocale {
  public:
    explicit NSLocale(std::string identifier) : identifier_(std::move(identifier)) {}

    // The locale last set with setCurrentLocale, else the one LC_ALL, LC_TIME or LANG names
    // ("en_GB.UTF-8" gives "en_GB"), else "en_US_POSIX".
    static NSLocale currentLocale();
    static void setCurrentLocale(const NSLocale& locale);
    // Back to following the environment (a reset hook for tests).
    static void resetCurrentLocale();

    const std::string& localeIdentifier() const { return identifier_; }
    const char* AMSymbol() const;
    const char* PMSymbol() const;

    bool operator==(const NSLocale&) const = default;

  private:
    std::string identifier_;
};
