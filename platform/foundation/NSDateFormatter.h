#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSTimeZone.h"

// Writes and reads dates by a fixed pattern of the Unicode date-field symbols ("E dd MMM yyyy"):
// y yy yyyy (year), M MM MMM MMMM (month), d dd (day), E EEE EEEE (weekday), H HH (0-23),
// h hh (1-12), m mm, s ss, a (AM/PM); text between single quotes is literal, and '' is a quote.
// Other letters stand for themselves. Names are English.
class NSDateFormatter {
  public:
    const std::string& dateFormat() const { return dateFormat_; }
    void setDateFormat(std::string format);

    // The locale and zone in use: the current ones, as they are at each use, until one is set.
    NSLocale locale() const;
    void setLocale(const NSLocale& locale) { locale_ = locale; }
    NSTimeZone timeZone() const;
    void setTimeZone(const NSTimeZone& zone) { timeZone_ = zone; }

    std::string stringFromDate(NSDate date) const;
    // No value unless the whole of `text` matches the pattern with fields in range (and a weekday
    // that agrees with the day). Fields the pattern lacks are taken from 2000-01-01 00:00:00.
    std::optional<NSDate> dateFromString(std::string_view text) const;

  private:
    struct Token {
        char symbol = 0;  // 0 for literal text
        int width = 0;
        std::string literal;
    };

    std::string dateFormat_;
    std::vector<Token> tokens_;
    std::optional<NSLocale> locale_;
    std::optional<NSTimeZone> timeZone_;
};
