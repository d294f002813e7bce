#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/foundation/NSDate.h"

// One attribute value of a managed object: nothing (nil), text, a date, a number (floating or
// integer) or a boolean.
class StoreValue {
  public:
    using Storage = std::variant<std::monostate, std::string, NSDate, double, std::int64_t, bool>;

    StoreValue() = default;
    StoreValue(std::nullptr_t) {}
    StoreValue(std::string text) : storage_(std::move(text)) {}
    StoreValue(const char* text) : storage_(std::string(text)) {}
    StoreValue(NSDate date) : storage_(date) {}
    StoreValue(double number) : storage_(number) {}
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) StoreValue(Integer number)
        : storage_(static_cast<std::int64_t>(number)) {}
    template <std::same_as<bool> Boolean>
    StoreValue(Boolean flag) : storage_(flag) {}
    // An absent optional is nil.
    template <typename T>
    StoreValue(const std::optional<T>& value) {
        if (value) {
            *this = StoreValue(*value);
        }
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    // Each answers a value only when the stored one is of its kind; number() answers integers too.
    std::optional<std::string> string() const;
    std::optional<NSDate> date() const;
    std::optional<double> number() const;
    std::optional<std::int64_t> integer() const;
    std::optional<bool> boolean() const;

    const Storage& storage() const { return storage_; }
    // A short text for logs and test messages.
    std::string description() const;

    bool operator==(const StoreValue&) const = default;

    // The order SQLite gives its values: nil first, then numbers (dates and booleans count as
    // numbers) compared by value, then text compared bytewise. Answers <0, 0 or >0.
    static int compare(const StoreValue& left, const StoreValue& right);

  private:
    Storage storage_;
};
