/*
 * Turns JSON values into model booleans and dates. Dates go through TimestampReader, which parses
 * the fixed ISO 8601 shape into raw fields in one pass; dateFromISO8601Timestamp then range-checks
 * those fields and converts them to seconds since the epoch, adjusted by the zone. Strings read as
 * booleans are judged by their first significant character rather than parsed whole. Date failures
 * become NSErrors of QVValueTransformersErrorDomain handed to the mapping failure.
 */
#include "shared/Categories/JSONModel+QVValueTransformers.h"

#include <optional>
#include <string>

#include <date/date.h>

#include "shared/Categories/NSError+QVErrorMessaging.h"

namespace {

NSError transformationError(const std::string& message) {
    return errorWithDomain(QVValueTransformersErrorDomain,
                           QVValueTransformersErrorCodeTransformationFailed, nullptr, message);
}

bool isSpace(char c) {
    // Tab, line feed, vertical tab, form feed and carriage return are the codes '\t' to '\r', plus
    // the space.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The fields of "yyyy-mm-ddThh:mm:ss[.f][zone]" as written, before any range check.
struct TimestampFields {
    int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
    // ".5" is half a second, ".250" a quarter.
    double fraction = 0;
    int zoneSign = 1, zoneHours = 0, zoneMinutes = 0;
};

// Reads the text left to right, one field at a time, without going back.
class TimestampReader {
  public:
    explicit TimestampReader(std::string_view text) : text_(text) {}

    // Each step consumes only what it matched and the first mismatch fails the whole text;
    // "2016-03-01 10:00:00" passes with no fraction and no zone.
    std::optional<TimestampFields> read() {
        TimestampFields fields;
        if (!number(4, fields.year) || !literal('-') || !number(2, fields.month) || !literal('-') ||
            !number(2, fields.day) || !dateTimeSeparator() || !number(2, fields.hours) ||
            !literal(':') || !number(2, fields.minutes) || !literal(':') ||
            !number(2, fields.seconds)) {
            return std::nullopt;
        }
        // A point with no digits after it fails, while no point at all skips the fraction.
        if (literal('.') && !fraction(fields.fraction)) {
            return std::nullopt;
        }
        if (!atEnd() && !zone(fields)) {
            return std::nullopt;
        }
        // Rejects anything left after the zone, such as "Z " with a trailing space.
        return atEnd() ? std::optional(fields) : std::nullopt;
    }

  private:
    bool atEnd() const { return position_ == text_.size(); }

    bool literal(char c) {
        if (atEnd() || text_[position_] != c) {
            return false;
        }
        ++position_;
        return true;
    }

    // "T" in either case or white space (tab, line feed, form feed, carriage return, space).
    bool dateTimeSeparator() {
        if (atEnd()) {
            return false;
        }
        const char c = text_[position_];
        if (c != 'T' && c != 't' && c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r') {
            return false;
        }
        ++position_;
        return true;
    }

    // Exactly `count` ASCII digits.
    bool number(std::size_t count, int& value) {
        // position_ never passes text_.size(), so the subtraction cannot wrap.
        if (text_.size() - position_ < count) {
            return false;
        }
        value = 0;
        for (std::size_t end = position_ + count; position_ < end; ++position_) {
            if (!isDigit(text_[position_])) {
                // The position stays on the non-digit and value holds the digits read so far; the
                // caller fails either way.
                return false;
            }
            value = value * 10 + (text_[position_] - '0');
        }
        return true;
    }

    // 1 to 7 digits after the point.
    bool fraction(double& value) {
        int digits = 0;
        int count = 0;
        // Reads at most eight digits so that eight or more are caught by the count check below,
        // and digits stays within int (at most 99,999,999).
        while (!atEnd() && isDigit(text_[position_]) && count < 8) {
            digits = digits * 10 + (text_[position_] - '0');
            ++position_;
            ++count;
        }
        if (count == 0 || count > 7) {
            return false;
        }
        static constexpr double kPowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
        // ".0625" gives 625 / 1e4 = 0.0625.
        value = digits / kPowersOfTen[count];
        return true;
    }

    // "Z" in either case, or a sign and hh:mm or hhmm.
    bool zone(TimestampFields& fields) {
        if (literal('Z') || literal('z')) {
            return true;
        }
        if (literal('-')) {
            fields.zoneSign = -1;
        } else if (!literal('+')) {
            return false;
        }
        if (!number(2, fields.zoneHours)) {
            return false;
        }
        literal(':');
        return number(2, fields.zoneMinutes);
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

bool readBoolean(const JSONValue& value, bool& property, JSONMappingFailure& failure) {
    // Strings go to booleanFromString, so "yes" and "1" give YES and "0" or "" give NO.
    if (const auto text = value.string()) {
        property = QVValueTransformers::booleanFromString(*text);
        return true;
    }
    if (value.isObject() || value.isArray()) {
        return failure.failKind("a number, boolean or string", value);
    }
    // Built once on first use and shared by every later call.
    static const auto numberOrBoolean = JSONTransformers::booleanTransformer();
    return numberOrBoolean(value, property, failure);
}

bool readDate(const JSONValue& value, std::optional<NSDate>& property,
              JSONMappingFailure& failure) {
    // null clears the property and succeeds rather than failing.
    if (value.isNull()) {
        property.reset();
        return true;
    }
    const auto text = value.string();
    if (!text) {
        const NSError error =
            transformationError(std::string("Input value is not an ISO 8601 string but a ") +
                                JSONMappingFailure::kindName(value));
        failure.fail(error.localizedDescription(), error);
        return false;
    }
    auto date = QVValueTransformers::dateFromISO8601Timestamp(*text);
    if (const auto* error = std::get_if<NSError>(&date)) {
        failure.fail(error->localizedDescription(), *error);
        return false;
    }
    property = std::get<NSDate>(date);
    return true;
}

}  // namespace

JSONTransformer<bool> QVValueTransformers::booleanJSONTransformer() {
    return readBoolean;
}

JSONTransformer<std::optional<NSDate>>
QVValueTransformers::iso8601TimestampToDateJSONTransformer() {
    return readDate;
}

bool QVValueTransformers::booleanFromString(std::string_view text) {
    // "  -007" skips the spaces, the sign and the zeros and stops at '7', giving YES; "0.5" stops
    // at '.', giving NO.
    std::size_t index = 0;
    while (index < text.size() && isSpace(text[index])) {
        ++index;
    }
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        ++index;
    }
    while (index < text.size() && text[index] == '0') {
        ++index;
    }
    // All zeros, blank or empty text reaches the end and gives NO.
    if (index == text.size()) {
        return false;
    }
    const char next = text[index];
    return next == 'Y' || next == 'y' || next == 'T' || next == 't' || (next >= '1' && next <= '9');
}

std::variant<NSDate, NSError> QVValueTransformers::dateFromISO8601Timestamp(std::string_view text) {
    if (text.empty()) {
        return transformationError("Cannot transform a zero length string");
    }
    const auto invalid = [&] {
        return transformationError("Input value is not a valid ISO 8601 string: '" +
                                   std::string(text) + "'");
    };
    const auto fields = TimestampReader(text).read();
    if (!fields) {
        return invalid();
    }
    // The fields are taken as written; ok() below rejects dates such as February 30.
    const date::year_month_day calendarDate{date::year{fields->year},
                                            date::month(static_cast<unsigned>(fields->month)),
                                            date::day(static_cast<unsigned>(fields->day))};
    const int hours = fields->hours;
    const int minutes = fields->minutes;
    const int seconds = fields->seconds;
    // A leap second (:60) runs on into the next minute; 24:00:00 is the end of the day, the
    // next day's midnight, and nothing later in that hour exists.
    const bool endOfDay = hours == 24 && minutes == 0 && seconds == 0 && fields->fraction == 0;
    if (!calendarDate.ok() || (hours > 23 && !endOfDay) || minutes > 59 || seconds > 60 ||
        fields->zoneHours > 23 || fields->zoneMinutes > 59) {
        return invalid();
    }
    const long long days = date::sys_days(calendarDate).time_since_epoch().count();
    // "2016-03-01T10:00:00.250+13:00" has an offset of 46800, so subtracting it gives
    // 2016-02-29T21:00:00.25 UTC; a "-05:00" zone adds five hours instead.
    const long long offset =
        fields->zoneSign * (fields->zoneHours * 3600LL + fields->zoneMinutes * 60LL);
    // Summed in long long so four-digit years cannot overflow; the fraction is added only after
    // the whole seconds are exact.
    const long long wholeSeconds =
        days * 86400 + hours * 3600LL + minutes * 60LL + seconds - offset;
    return NSDate(static_cast<double>(wholeSeconds) + fields->fraction);
}
