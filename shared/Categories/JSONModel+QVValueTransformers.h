#pragma once

#include <optional>
#include <string_view>
#include <variant>

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSError.h"
#include "platform/json/JSONTransformer.h"

inline constexpr const char* QVValueTransformersErrorDomain =
    "LumoraApp.valuetransformers.RKValueTransformers.ErrorDomain";
inline constexpr long QVValueTransformersErrorCodeTransformationFailed = 3000;

// The named transformers that models give their boolean and date properties. Every model class
// has them as class operations (QVBaseModel inherits this class).
class QVValueTransformers {
  public:
    // A JSON number or boolean as it is; a string read as the platform reads a string as a
    // boolean; null as NO. Arrays and objects fail.
    static JSONTransformer<bool> booleanJSONTransformer();
    // An ISO 8601 timestamp string to a date; null gives no date. Anything else fails with an
    // error of QVValueTransformersErrorDomain.
    static JSONTransformer<std::optional<NSDate>> iso8601TimestampToDateJSONTransformer();

    // Skips leading white space, a sign and leading zeros; YES when the next character is Y, y,
    // T, t or a digit 1 to 9.
    static bool booleanFromString(std::string_view text);
    // "2016-03-01T10:00:00.250+13:00" and its variants: a "T" or white space between date and
    // time, an optional fraction of 1 to 7 digits (a decimal fraction of a second), and an
    // optional zone ("Z", +hh:mm or +hhmm; none means UTC).
    static std::variant<NSDate, NSError> dateFromISO8601Timestamp(std::string_view text);
};
