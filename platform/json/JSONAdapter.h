#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"
#include "platform/json/JSONDocument.h"
#include "platform/json/JSONMapping.h"
#include "platform/json/JSONMappingFailure.h"
#include "platform/json/JSONModel.h"
#include "platform/json/JSONModelArena.h"
#include "platform/json/JSONResult.h"
#include "platform/json/JSONValue.h"

inline constexpr const char* JSONAdapterErrorDomain = "JSONAdapterErrorDomain";

enum JSONAdapterErrorCode : long {
    // The data is not JSON text.
    JSONAdapterErrorInvalidJSON = 1,
    // The document is not a JSON object.
    JSONAdapterErrorInvalidJSONObject = 2,
    // A value somewhere in the document could not be read; the user info names where.
    JSONAdapterErrorInvalidValue = 3,
};

// User-info keys of the adapter's errors: the key path of the bad value, and the transformer's
// own error record as {"domain", "code", "userInfo"} when it made one.
inline constexpr const char* JSONAdapterKeyPathErrorKey = "JSONAdapterKeyPath";
inline constexpr const char* JSONAdapterUnderlyingErrorKey = "NSUnderlyingError";

// Turns JSON objects into trees of models. A failure anywhere in a document yields no model at
// all; models are never turned back into JSON. The models of one document share one arena
// (JSONModelArena).
class JSONAdapter {
  public:
    template <class Model>
    static JSONResult<Model> modelOfClass(const JSONValue& object) {
        const JSONModelArena::Scope arena;
        JSONMappingFailure failure;
        if (!object.isObject()) {
            failure.failKind("a JSON object", object);
            return errorForFailure(failure, JSONAdapterErrorInvalidJSONObject);
        }
        if (auto model = JSONModelTransformers::modelFromObject<Model>(object, failure)) {
            return model;
        }
        return errorForFailure(failure, JSONAdapterErrorInvalidValue);
    }

    // Parses `data` as JSON text first, in bulk; the parsed document is gone when this returns.
    template <class Model>
    static JSONResult<Model> modelOfClassFromData(std::string_view data) {
        const JSONDocument document(data);
        if (!document.isValid()) {
            return invalidJSONError();
        }
        return modelOfClass<Model>(document.root());
    }

    // The same, taking the text: it is freed once parsed, so that the text, the parsed document
    // and the models are never all in memory at once.
    template <class Model>
    static JSONResult<Model> modelOfClassFromOwnedData(std::string data) {
        if (data.capacity() - data.size() < JSONDocument::kPadding) {
            data.reserve(data.size() + JSONDocument::kPadding);
        }
        const JSONDocument document(data);
        std::string().swap(data);
        if (!document.isValid()) {
            return invalidJSONError();
        }
        return modelOfClass<Model>(document.root());
    }

    // A model class chosen at run time, for tables from resources to model classes.
    using ModelClass = JSONResult<JSONModel> (*)(const JSONValue& object);
    template <class Model>
    static ModelClass modelClass() {
        return [](const JSONValue& object) -> JSONResult<JSONModel> {
            return modelOfClass<Model>(object);
        };
    }

    // Never throws: text that is not JSON gives a discarded value. Read to any depth, as the
    // mapper reads it.
    static nlohmann::json JSONObjectWithData(std::string_view data);

    static NSError errorForFailure(const JSONMappingFailure& failure, JSONAdapterErrorCode code);
    static NSError invalidJSONError();
};
