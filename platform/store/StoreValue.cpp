/*
 * Reads, prints and orders the value held in StoreValue's variant. compare first ranks each side
 * as nil, numeric or text, and compares contents only within one rank: text by std::string order,
 * numbers after numericOf turns dates into seconds since 1970 and booleans into 0 or 1.
 */
#include "platform/store/StoreValue.h"

#include <fmt/format.h>

namespace {

// Lets std::visit take one lambda per alternative, as description() does.
template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// SQLite's storage classes in the order it sorts them.
enum class Rank { null, numeric, text };

// Dates, doubles, integers and booleans all rank as numeric.
Rank rankOf(const StoreValue::Storage& storage) {
    if (std::holds_alternative<std::monostate>(storage)) {
        return Rank::null;
    }
    if (std::holds_alternative<std::string>(storage)) {
        return Rank::text;
    }
    return Rank::numeric;
}

using Numeric = std::variant<std::int64_t, double>;

// Integers and booleans compare exactly with each other; anything with a fraction as a double.
Numeric numericOf(const StoreValue::Storage& storage) {
    if (auto* date = std::get_if<NSDate>(&storage)) {
        return date->timeIntervalSince1970();
    }
    if (auto* number = std::get_if<double>(&storage)) {
        return *number;
    }
    if (auto* flag = std::get_if<bool>(&storage)) {
        return std::int64_t{*flag ? 1 : 0};
    }
    // Only an int64 is left, because compare calls this only after ranking has kept nil and text
    // out.
    return std::get<std::int64_t>(storage);
}

template <typename T>
int threeWay(const T& left, const T& right) {
    return left < right ? -1 : (right < left ? 1 : 0);
}

// Two integers compare exactly. If either side is a double, both become doubles, so true ties with
// 1 and a date 10 s after 1970 equals 10.0; integers beyond 2^53 lose exactness in that case.
int compareNumbers(const Numeric& left, const Numeric& right) {
    if (std::holds_alternative<std::int64_t>(left) && std::holds_alternative<std::int64_t>(right)) {
        return threeWay(std::get<std::int64_t>(left), std::get<std::int64_t>(right));
    }
    auto asDouble = [](const Numeric& number) {
        return std::visit([](auto value) { return static_cast<double>(value); }, number);
    };
    return threeWay(asDouble(left), asDouble(right));
}

}  // namespace

std::optional<std::string> StoreValue::string() const {
    if (auto* text = std::get_if<std::string>(&storage_)) {
        return *text;
    }
    return std::nullopt;
}

std::optional<NSDate> StoreValue::date() const {
    if (auto* date = std::get_if<NSDate>(&storage_)) {
        return *date;
    }
    return std::nullopt;
}

// Widens an integer to double; booleans and dates answer nullopt.
std::optional<double> StoreValue::number() const {
    if (auto* number = std::get_if<double>(&storage_)) {
        return *number;
    }
    if (auto* number = std::get_if<std::int64_t>(&storage_)) {
        return static_cast<double>(*number);
    }
    return std::nullopt;
}

// A double or a boolean answers nullopt, even 1.0 or true.
std::optional<std::int64_t> StoreValue::integer() const {
    if (auto* number = std::get_if<std::int64_t>(&storage_)) {
        return *number;
    }
    return std::nullopt;
}

std::optional<bool> StoreValue::boolean() const {
    if (auto* flag = std::get_if<bool>(&storage_)) {
        return *flag;
    }
    return std::nullopt;
}

// Text is wrapped in double quotes as it stands; booleans print as YES or NO.
std::string StoreValue::description() const {
    return std::visit(
        Overloaded{[](std::monostate) -> std::string { return "nil"; },
                   [](const std::string& text) { return fmt::format("\"{}\"", text); },
                   [](const NSDate& date) {
                       return fmt::format("date({})", date.timeIntervalSince1970());
                   },
                   [](double number) { return fmt::format("{}", number); },
                   [](std::int64_t number) { return fmt::format("{}", number); },
                   [](bool flag) -> std::string { return flag ? "YES" : "NO"; }},
        storage_);
}

int StoreValue::compare(const StoreValue& left, const StoreValue& right) {
    const Rank leftRank = rankOf(left.storage_);
    const Rank rightRank = rankOf(right.storage_);
    // A difference in rank decides on its own: nil comes before 5, and 5 before "1" even though
    // that text holds a smaller number.
    if (leftRank != rightRank) {
        return threeWay(leftRank, rightRank);
    }
    switch (leftRank) {
        case Rank::null:
            return 0;
        case Rank::text:
            // std::string orders by unsigned bytes and puts a prefix before its longer strings.
            return threeWay(std::get<std::string>(left.storage_),
                            std::get<std::string>(right.storage_));
        case Rank::numeric:
            return compareNumbers(numericOf(left.storage_), numericOf(right.storage_));
    }
    // Reached only by a Rank outside the three cases, and such a value compares equal.
    return 0;
}
