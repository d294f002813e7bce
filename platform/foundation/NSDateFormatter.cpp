/*
 * Splits a pattern into tokens, each either a field letter with its run width or merged literal
 * text. Formatting reads all calendar fields of the date in the formatter's zone and writes each
 * token. Parsing walks the same tokens over the text, collects fields, then validates them and
 * converts through NSCalendar in the same zone. Without a setDateFormat call there are no tokens:
 * formatting yields an empty string and parsing accepts only empty text. The locale supplies only
 * the AM and PM symbols.
 */
#include "platform/foundation/NSDateFormatter.h"

#include <array>
#include <cctype>
#include <cstdlib>

#include <date/date.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/NSCalendar.h"

namespace {

// Only these letters become fields; any other letter is kept as literal text with a warning.
constexpr std::string_view fieldSymbols = "yMdEHhmsa";

constexpr std::array<std::string_view, 12> monthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> weekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Fields of a parsed date that the pattern does not give.
constexpr long defaultYear = 2000;

std::string padded(long value, int width) {
    // padded(-5, 3) gives "-005"; a wider value is not cut, so padded(2026, 2) gives "2026".
    std::string digits = std::to_string(std::labs(value));
    if (digits.size() < static_cast<std::size_t>(width)) {
        digits.insert(0, width - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

// Width 4 is the full name, 5 its first letter, any other the three-letter abbreviation.
std::string_view nameOfWidth(std::string_view name, int width) {
    // For "September", width 4 gives the full name, 5 gives "S", and 1, 2 or 3 give "Sep".
    return name.substr(0, width == 4 ? name.size() : width == 5 ? 1 : 3);
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // Case is folded per byte with std::tolower, so only single-byte letters match across
        // case.
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// The 1-based index of the name (full or abbreviated, any case) that `text` starts with, and the
// length matched.
template <std::size_t count>
std::optional<std::pair<long, std::size_t>> matchName(
    std::string_view text, const std::array<std::string_view, count>& names) {
    // Full names are tried before abbreviations, so "March" is consumed whole rather than stopping
    // at "Mar" and leaving "ch" to fail the next token.
    for (const int width : {4, 3}) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view name = nameOfWidth(names[i], width);
            if (startsWithIgnoringCase(text, name)) {
                return std::pair{static_cast<long>(i) + 1, name.size()};
            }
        }
    }
    return std::nullopt;
}

bool isNumber(char symbol, int width) {
    // Symbol 0 marks a literal token. 'M' is numeric at widths 1 and 2 and a name from 3 up; 'E'
    // and 'a' are never numbers.
    return symbol != 0 && (std::string_view("ydHhms").find(symbol) != std::string_view::npos ||
                           (symbol == 'M' && width <= 2));
}

// A two-digit year is read as the year ending in those digits that lies from 80 years before
// this year to 19 years after it.
long fullYear(long twoDigits, const NSCalendar& calendar) {
    // With this year 2026: 45 gives 2045, while 46 reaches 2046 and becomes 1946.
    const long thisYear = calendar.component(NSCalendarUnitYear, NSDate::date());
    long year = thisYear - thisYear % 100 + twoDigits;
    if (year >= thisYear + 20) {
        year -= 100;
    } else if (year < thisYear - 80) {
        year += 100;
    }
    return year;
}

}  // namespace

void NSDateFormatter::setDateFormat(std::string format) {
    dateFormat_ = std::move(format);
    tokens_.clear();
    // Adjacent literal text is merged into one token; a new token starts only after a field. So
    // "HH 'h' mm" yields H×2, the literal " h ", then m×2.
    const auto addLiteral = [this](std::string_view text) {
        if (tokens_.empty() || tokens_.back().symbol != 0) {
            tokens_.emplace_back();
        }
        tokens_.back().literal += text;
    };
    const std::string_view pattern = dateFormat_;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            // Quoted text runs to the next lone quote; a doubled quote stands for one.
            bool quoted = pattern.substr(i, 2) != "''";
            i += quoted ? 1 : 2;
            if (!quoted) {
                addLiteral("'");
            }
            while (quoted && i < pattern.size()) {
                if (pattern.substr(i, 2) == "''") {
                    addLiteral("'");
                    i += 2;
                } else if (pattern[i] == '\'') {
                    quoted = false;
                    ++i;
                } else {
                    addLiteral(pattern.substr(i++, 1));
                }
            }
            continue;
        }
        std::size_t run = 1;
        // A run of one letter is one token: "yyyy" is a single year token of width 4.
        while (i + run < pattern.size() && pattern[i + run] == c) {
            ++run;
        }
        if (fieldSymbols.find(c) != std::string_view::npos) {
            tokens_.push_back({c, static_cast<int>(run), {}});
        } else {
            // Non-letters such as ':' or '-' become literal text silently; only unknown letters
            // are warned about.
            if (std::isalpha(static_cast<unsigned char>(c))) {
                LOG_WARNING("Date format \"{}\": '{}' is not a supported field; written as is",
                            dateFormat_, c);
            }
            addLiteral(pattern.substr(i, run));
        }
        i += run;
    }
}

NSLocale NSDateFormatter::locale() const {
    return locale_ ? *locale_ : NSLocale::currentLocale();
}

NSTimeZone NSDateFormatter::timeZone() const {
    return timeZone_ ? *timeZone_ : NSTimeZone::defaultTimeZone();
}

std::string NSDateFormatter::stringFromDate(NSDate date) const {
    NSCalendar calendar;
    calendar.setTimeZone(timeZone());
    const NSDateComponents fields = calendar.components(
        NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour |
            NSCalendarUnitMinute | NSCalendarUnitSecond | NSCalendarUnitWeekday,
        date);
    // The hour was asked for above, so it always has a value.
    const long hour = *fields.hour;
    const NSLocale locale = this->locale();
    std::string text;
    for (const Token& token : tokens_) {
        switch (token.symbol) {
            case 'y':
                // Width 2 writes the last two digits (2026 gives "26"); any other width writes the
                // whole year, padded.
                text += token.width == 2 ? padded(std::labs(*fields.year % 100), 2)
                                         : padded(*fields.year, token.width);
                break;
            case 'M':
                text += token.width <= 2 ? padded(*fields.month, token.width)
                                         : nameOfWidth(monthNames[*fields.month - 1], token.width);
                break;
            case 'd':
                text += padded(*fields.day, token.width);
                break;
            case 'E':
                text += nameOfWidth(weekdayNames[*fields.weekday - 1], token.width);
                break;
            case 'H':
                text += padded(hour, token.width);
                break;
            case 'h':
                // Maps hour 0 to 12 and 13 to 1.
                text += padded(hour % 12 == 0 ? 12 : hour % 12, token.width);
                break;
            case 'm':
                text += padded(*fields.minute, token.width);
                break;
            case 's':
                text += padded(*fields.second, token.width);
                break;
            case 'a':
                // Hours 0 to 11 take the AM symbol, 12 to 23 the PM symbol.
                text += hour < 12 ? locale.AMSymbol() : locale.PMSymbol();
                break;
            default:
                // Literal tokens have symbol 0 and land here.
                text += token.literal;
        }
    }
    return text;
}

std::optional<NSDate> NSDateFormatter::dateFromString(std::string_view text) const {
    NSDateComponents fields;
    std::optional<long> weekday;
    bool twelveHourClock = false;
    bool afternoon = false;
    bool twoDigitYear = false;
    const NSLocale locale = this->locale();

    std::size_t position = 0;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
        const Token& token = tokens_[i];
        const std::string_view rest = text.substr(position);
        if (token.symbol == 0) {
            // Literals match exactly and are case-sensitive, unlike names and AM/PM.
            if (rest.substr(0, token.literal.size()) != token.literal) {
                return std::nullopt;
            }
            position += token.literal.size();
        } else if (isNumber(token.symbol, token.width)) {
            // A number followed directly by another has exactly its pattern's width of digits.
            const bool abutting =
                i + 1 < tokens_.size() && isNumber(tokens_[i + 1].symbol, tokens_[i + 1].width);
            const int naturalWidth = token.symbol == 'y' ? 4 : 2;
            // For "yyyyMMdd" on "20260329", y abuts M and reads exactly 4 digits, M reads exactly
            // 2, and d, last, reads up to max(2, 2). A lone "d" reads up to 2 digits and "yyyyy"
            // up to 5. An abutting width-1 field takes its natural width.
            const std::size_t maximum = abutting && token.width == 1
                                            ? naturalWidth
                                            : std::max(token.width, abutting ? 0 : naturalWidth);
            std::size_t digits = 0;
            long value = 0;
            while (digits < maximum && digits < rest.size() &&
                   std::isdigit(static_cast<unsigned char>(rest[digits]))) {
                value = value * 10 + (rest[digits] - '0');
                ++digits;
            }
            if (digits == 0 || (abutting && digits != maximum)) {
                return std::nullopt;
            }
            position += digits;
            switch (token.symbol) {
                case 'y':
                    fields.year = value;
                    // Only "yy" reading two digits is widened by fullYear; "y" reading "26" stays
                    // year 26.
                    twoDigitYear = token.width == 2 && digits == 2;
                    break;
                case 'M':
                    fields.month = value;
                    break;
                case 'd':
                    fields.day = value;
                    break;
                case 'H':
                case 'h':
                    fields.hour = value;
                    // The last hour token read decides whether the value is 12-hour or 24-hour.
                    twelveHourClock = token.symbol == 'h';
                    break;
                case 'm':
                    fields.minute = value;
                    break;
                default:
                    fields.second = value;
            }
        } else if (token.symbol == 'a') {
            const std::string_view am = locale.AMSymbol();
            const std::string_view pm = locale.PMSymbol();
            // The PM symbol is tried first; the matched symbol's length is what gets consumed.
            afternoon = startsWithIgnoringCase(rest, pm);
            if (!afternoon && !startsWithIgnoringCase(rest, am)) {
                return std::nullopt;
            }
            position += (afternoon ? pm : am).size();
        } else {
            const auto name =
                token.symbol == 'M' ? matchName(rest, monthNames) : matchName(rest, weekdayNames);
            if (!name) {
                return std::nullopt;
            }
            (token.symbol == 'M' ? fields.month : weekday) = name->first;
            position += name->second;
        }
    }
    // The whole text must be consumed; trailing characters fail the parse.
    if (position != text.size()) {
        return std::nullopt;
    }

    NSCalendar calendar;
    calendar.setTimeZone(timeZone());
    long year = fields.year.value_or(defaultYear);
    if (twoDigitYear) {
        year = fullYear(year, calendar);
    }
    // Parsed digits are never negative, so only the upper bound needs a check.
    if (year > 9999) {
        return std::nullopt;
    }
    // ok() catches impossible dates such as February 30 or month 13 before they can carry over in
    // dateFromComponents.
    const date::year_month_day day{date::year(static_cast<int>(year)),
                                   date::month(static_cast<unsigned>(fields.month.value_or(1))),
                                   date::day(static_cast<unsigned>(fields.day.value_or(1)))};
    long hour = fields.hour.value_or(0);
    // Without an hour, 0 stands in. It passes the 24-hour check but fails 12-hour "h", which needs
    // 1 to 12.
    const bool hourInRange = twelveHourClock ? hour >= 1 && hour <= 12 : hour <= 23;
    if (!day.ok() || !hourInRange || fields.minute.value_or(0) > 59 ||
        fields.second.value_or(0) > 59) {
        return std::nullopt;
    }
    // A weekday name that disagrees with the parsed date fails; without a parsed day it is
    // ignored.
    if (weekday && fields.day &&
        static_cast<long>(date::weekday(date::sys_days(day)).c_encoding()) + 1 != *weekday) {
        return std::nullopt;
    }
    if (twelveHourClock) {
        // 12 AM becomes 0, 12 PM stays 12, and 3 PM becomes 15.
        hour = hour % 12 + (afternoon ? 12 : 0);
    }
    fields.year = year;
    fields.hour = hour;
    return calendar.dateFromComponents(fields);
}
