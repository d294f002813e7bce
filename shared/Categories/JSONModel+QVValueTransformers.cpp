#include "shared/Categories/JSONModel+QVValueTransformers.h"

#include <charconv>
#include <cmath>
#include <string>

#include <date/date.h>
#include <re2/re2.h>

#include "shared/Categories/NSError+QVErrorMessaging.h"

namespace {

NSError transformationError(const std::string& message) {
    return errorWithDomain(QVValueTransformersErrorDomain,
                           QVValueTransformersErrorCodeTransformationFailed, nullptr, message);
}

int digitsValue(re2::StringPiece digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// ".5" is half a second, ".250" a quarter.
double decimalFraction(re2::StringPiece digits) {
    return digitsValue(digits) / std::pow(10.0, static_cast<double>(digits.size()));
}

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool readBoolean(const nlohmann::json& value, bool& property, JSONMappingFailure& failure) {
    if (const auto* text = value.get_ptr<const std::string*>()) {
        property = QVValueTransformers::booleanFromString(*text);
        return true;
    }
    if (value.is_structured()) {
        return failure.failKind("a number, boolean or string", value);
    }
    static const auto numberOrBoolean = JSONTransformers::booleanTransformer();
    return numberOrBoolean(value, property, failure);
}

bool readDate(const nlohmann::json& value, std::optional<NSDate>& property,
              JSONMappingFailure& failure) {
    if (value.is_null()) {
        property.reset();
        return true;
    }
    const auto* text = value.get_ptr<const std::string*>();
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
    static const RE2 pattern(R"((?i)\A(\d{4})-(\d{2})-(\d{2})[T\s](\d{2}):(\d{2}):(\d{2}))"
                             R"((?:[.](\d{1,7}))?(?:([+-])(\d{2}):?(\d{2})|Z)?\z)");
    re2::StringPiece year, month, day, hour, minute, second, fraction, zoneSign, zoneHours,
        zoneMinutes;
    const auto invalid = [&] {
        return transformationError("Input value is not a valid ISO 8601 string: '" +
                                   std::string(text) + "'");
    };
    if (!RE2::FullMatch(re2::StringPiece(text.data(), text.size()), pattern, &year, &month, &day,
                        &hour, &minute, &second, &fraction, &zoneSign, &zoneHours, &zoneMinutes)) {
        return invalid();
    }
    const date::year_month_day calendarDate{date::year{digitsValue(year)},
                                            date::month(digitsValue(month)),
                                            date::day(digitsValue(day))};
    const int hours = digitsValue(hour);
    const int minutes = digitsValue(minute);
    const int seconds = digitsValue(second);
    const int offsetHours = digitsValue(zoneHours);
    const int offsetMinutes = digitsValue(zoneMinutes);
    // A leap second (:60) runs on into the next minute; 24:00:00 is the end of the day, the
    // next day's midnight, and nothing later in that hour exists.
    const double fractionOfSecond = decimalFraction(fraction);
    const bool endOfDay = hours == 24 && minutes == 0 && seconds == 0 && fractionOfSecond == 0;
    if (!calendarDate.ok() || (hours > 23 && !endOfDay) || minutes > 59 || seconds > 60 ||
        offsetHours > 23 || offsetMinutes > 59) {
        return invalid();
    }
    const long long days = date::sys_days(calendarDate).time_since_epoch().count();
    long long offset = offsetHours * 3600LL + offsetMinutes * 60LL;
    if (zoneSign == "-") {
        offset = -offset;
    }
    const long long wholeSeconds =
        days * 86400 + hours * 3600LL + minutes * 60LL + seconds - offset;
    return NSDate(static_cast<double>(wholeSeconds) + fractionOfSecond);
}
