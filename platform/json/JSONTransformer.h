#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSURL.h"
#include "platform/json/JSONMappingFailure.h"
#include "platform/json/JSONValue.h"

// Reads one JSON value (never a missing key; possibly null) into a property. Answers false after
// stating the reason in `failure`; the whole document then yields no model.
template <class Value>
using JSONTransformer =
    std::function<bool(const JSONValue& value, Value& property, JSONMappingFailure& failure)>;

// The adapter's own transformers. A JSON null gives the property's empty value (nil, NO, the
// mapping's default) in each of them.
class JSONTransformers {
  public:
    // A JSON string.
    static JSONTransformer<std::optional<std::string>> stringTransformer();
    // A JSON number.
    static JSONTransformer<std::optional<double>> numberTransformer();
    // A JSON number (non-zero is YES) or boolean; nothing else.
    static JSONTransformer<bool> booleanTransformer();
    // A JSON string that parses as a URL.
    static JSONTransformer<std::optional<NSURL>> URLTransformer();
    // A JSON object, taken as it is (null when absent), nested at most kMaximumDictionaryDepth
    // levels deep so that copying it stays cheap and safe.
    static JSONTransformer<nlohmann::json> dictionaryTransformer();
    // A JSON array of strings.
    static JSONTransformer<std::vector<std::string>> stringArrayTransformer();

    // A JSON string looked up in `table`; any other string, null or other value gives
    // `defaultValue`.
    template <class Value>
    static JSONTransformer<Value> valueMappingTransformer(
        std::vector<std::pair<std::string, Value>> table, Value defaultValue) {
        return [table = std::move(table), defaultValue](const JSONValue& value, Value& property,
                                                        JSONMappingFailure&) {
            property = defaultValue;
            if (const auto text = value.string()) {
                for (const auto& [key, mapped] : table) {
                    if (key == *text) {
                        property = mapped;
                        break;
                    }
                }
            }
            return true;
        };
    }

    static constexpr int kMaximumDictionaryDepth = 32;
};

// The transformer of a property whose model names none, by the property's type. Types without
// one (dates, enumerations) must name theirs.
template <class Value>
struct JSONDefaultTransformer;

template <>
struct JSONDefaultTransformer<std::optional<std::string>> {
    static JSONTransformer<std::optional<std::string>> make() {
        return JSONTransformers::stringTransformer();
    }
};

template <>
struct JSONDefaultTransformer<std::optional<double>> {
    static JSONTransformer<std::optional<double>> make() {
        return JSONTransformers::numberTransformer();
    }
};

template <>
struct JSONDefaultTransformer<bool> {
    static JSONTransformer<bool> make() { return JSONTransformers::booleanTransformer(); }
};

template <>
struct JSONDefaultTransformer<std::optional<NSURL>> {
    static JSONTransformer<std::optional<NSURL>> make() {
        return JSONTransformers::URLTransformer();
    }
};

template <>
struct JSONDefaultTransformer<nlohmann::json> {
    static JSONTransformer<nlohmann::json> make() {
        return JSONTransformers::dictionaryTransformer();
    }
};

template <>
struct JSONDefaultTransformer<std::vector<std::string>> {
    static JSONTransformer<std::vector<std::string>> make() {
        return JSONTransformers::stringArrayTransformer();
    }
};
