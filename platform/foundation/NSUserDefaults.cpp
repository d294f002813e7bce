/*
 * Keeps preferences as one JSON object in memory, loaded from the file at construction and written
 * back whole by _save after each change that alters it. Getters find a key through _find and
 * convert the stored JSON to the type asked for, falling back to no value, NO, 0 or 0.0. A failed
 * write only sets unsaved_, which synchronize reads to write again.
 */
#include "platform/foundation/NSUserDefaults.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/foundation/DataFolder.h"
#include "platform/foundation/JsonFile.h"
#include "platform/foundation/SharedInstance.h"

namespace {

constexpr mode_t kDefaultsFileMode = 0600;

std::optional<double> numberFromText(const std::string& text) {
    char* end = nullptr;
    // strtod skips leading spaces and stops at the first unusable character, so "12abc" gives 12;
    // it also reads "nan" and "inf". No value only when no number starts the text.
    const double number = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return std::nullopt;
    }
    return number;
}

// Shared by the bool, integer and double getters: true counts 1, false 0; arrays, objects and null
// give no value.
std::optional<double> numberFrom(const nlohmann::json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1.0 : 0.0;
    }
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        return numberFromText(value.get<std::string>());
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<NSUserDefaults> NSUserDefaults::standardUserDefaults() {
    return SharedInstance<NSUserDefaults>::get(
        [] { return std::make_shared<NSUserDefaults>(DataFolder::root() / "defaults.json"); });
}

void NSUserDefaults::resetStandardUserDefaults() {
    SharedInstance<NSUserDefaults>::reset();
}

NSUserDefaults::NSUserDefaults(std::filesystem::path file)
    : file_(std::move(file)), values_(JsonFile::readObject(file_)) {}

const nlohmann::json* NSUserDefaults::_find(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &*found;
}

std::optional<nlohmann::json> NSUserDefaults::objectForKey(const std::string& key) const {
    if (const auto* value = _find(key)) {
        return *value;
    }
    return std::nullopt;
}

std::optional<std::string> NSUserDefaults::stringForKey(const std::string& key) const {
    const auto* value = _find(key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_string()) {
        return value->get<std::string>();
    }
    if (value->is_number()) {
        // nlohmann's is_number excludes booleans, so a stored YES gives no string; 3.5 comes out
        // as "3.5".
        return value->dump();
    }
    return std::nullopt;
}

std::optional<nlohmann::json> NSUserDefaults::arrayForKey(const std::string& key) const {
    const auto* value = _find(key);
    if (value == nullptr || !value->is_array()) {
        return std::nullopt;
    }
    return *value;
}

std::optional<nlohmann::json> NSUserDefaults::dictionaryForKey(const std::string& key) const {
    const auto* value = _find(key);
    if (value == nullptr || !value->is_object()) {
        return std::nullopt;
    }
    return *value;
}

bool NSUserDefaults::boolForKey(const std::string& key) const {
    const auto* value = _find(key);
    if (value == nullptr) {
        return false;
    }
    if (value->is_string()) {
        const auto& text = value->get_ref<const std::string&>();
        // Leading spaces, tabs and newlines are skipped, and text of only those reads NO; "0.5"
        // reads NO, as its first character is '0'.
        const auto first = text.find_first_not_of(" \t\n");
        if (first == std::string::npos) {
            return false;
        }
        const char c = text[first];
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    return numberFrom(*value).value_or(0.0) != 0.0;
}

long NSUserDefaults::integerForKey(const std::string& key) const {
    const auto* value = _find(key);
    if (value == nullptr) {
        return 0;
    }
    // Signed integers come back as stored; unsigned ones and floats pass through double so that
    // one too big saturates, e.g. 1e19 gives the largest long.
    if (value->is_number_integer() && !value->is_number_unsigned()) {
        return value->get<long>();
    }
    const double number = numberFrom(*value).value_or(0.0);
    // strtod can yield NaN from text such as "nan", which no comparison below would catch.
    if (std::isnan(number)) {
        return 0;
    }
    // Out-of-range numbers saturate instead of overflowing the conversion.
    constexpr double kLimit = 9.2233720368547748e18;  // 2^63
    if (number >= kLimit) {
        return std::numeric_limits<long>::max();
    }
    if (number < -kLimit) {
        return std::numeric_limits<long>::min();
    }
    return static_cast<long>(number);
}

double NSUserDefaults::doubleForKey(const std::string& key) const {
    const auto* value = _find(key);
    return value == nullptr ? 0.0 : numberFrom(*value).value_or(0.0);
}

void NSUserDefaults::setObject(const nlohmann::json& value, const std::string& key) {
    // Keeps null out of the file; the removal writes only if the key was there.
    if (value.is_null()) {
        removeObjectForKey(key);
        return;
    }
    values_[key] = value;
    _save();
}

void NSUserDefaults::setBool(bool value, const std::string& key) {
    setObject(value, key);
}

void NSUserDefaults::setInteger(long value, const std::string& key) {
    setObject(value, key);
}

void NSUserDefaults::setDouble(double value, const std::string& key) {
    setObject(value, key);
}

void NSUserDefaults::removeObjectForKey(const std::string& key) {
    if (values_.erase(key) > 0) {
        _save();
    }
}

bool NSUserDefaults::synchronize() {
    if (unsaved_) {
        _save();
    }
    // True when nothing failed or the retry succeeded; a write still failing keeps unsaved_ set
    // for the next call.
    return !unsaved_;
}

void NSUserDefaults::_save() {
    // The latest write's result decides unsaved_, so one success clears an earlier failure.
    unsaved_ = !JsonFile::writeObject(file_, values_, kDefaultsFileMode);
}
