#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/JSONKeyPath.h"
#include "platform/json/JSONMappingFailure.h"
#include "platform/json/JSONModel.h"
#include "platform/json/JSONTransformer.h"

// One mapped property of a model: its name, the key path it is read from, and the transformer
// that reads the value into the member.
template <class Model>
class JSONProperty {
  public:
    template <class Value>
    JSONProperty(std::string propertyKey, Value Model::*member, std::string_view keyPath)
        : JSONProperty(std::move(propertyKey), member, keyPath,
                       JSONDefaultTransformer<Value>::make()) {}

    template <class Value>
    JSONProperty(std::string propertyKey, Value Model::*member, std::string_view keyPath,
                 std::type_identity_t<JSONTransformer<Value>> transformer)
        : propertyKey_(std::move(propertyKey)),
          keyPath_(keyPath),
          read_([member, transformer = std::move(transformer)](
                    Model& model, const nlohmann::json& value, JSONMappingFailure& failure) {
              return transformer(value, model.*member, failure);
          }) {}

    const std::string& propertyKey() const { return propertyKey_; }
    const JSONKeyPath& keyPath() const { return keyPath_; }
    bool read(Model& model, const nlohmann::json& value, JSONMappingFailure& failure) const {
        return read_(model, value, failure);
    }

  private:
    std::string propertyKey_;
    JSONKeyPath keyPath_;
    std::function<bool(Model&, const nlohmann::json&, JSONMappingFailure&)> read_;
};

// A model class's map from properties to JSON key paths. Only the keys it names are read; a
// missing key leaves its property as the model was made.
template <class Model>
class JSONMapping {
  public:
    JSONMapping() = default;
    JSONMapping(std::initializer_list<JSONProperty<Model>> properties) : properties_(properties) {}

    // Fills `model` from the JSON object `object`.
    bool apply(Model& model, const nlohmann::json& object, JSONMappingFailure& failure) const {
        for (const auto& property : properties_) {
            const nlohmann::json* value = nullptr;
            if (!property.keyPath().find(object, value, failure)) {
                return false;
            }
            if (value && !property.read(model, *value, failure)) {
                failure.prependKeyPath(property.keyPath().text());
                return false;
            }
        }
        return true;
    }

    std::map<std::string, std::string> keyPathsByPropertyKey() const {
        std::map<std::string, std::string> keyPaths;
        for (const auto& property : properties_) {
            keyPaths.emplace(property.propertyKey(), property.keyPath().text());
        }
        return keyPaths;
    }

  private:
    std::vector<JSONProperty<Model>> properties_;
};

// Nested models: a JSON object read by the model class's own map, and a JSON array of such
// objects read element by element in order.
class JSONModelTransformers {
  public:
    template <class Model>
    static std::shared_ptr<Model> modelFromObject(const nlohmann::json& object,
                                                  JSONMappingFailure& failure) {
        if (!object.is_object()) {
            failure.failKind("an object", object);
            return nullptr;
        }
        auto model = std::make_shared<Model>();
        if (!Model::JSONKeyPathsByPropertyKey().apply(*model, object, failure)) {
            return nullptr;
        }
        return model;
    }

    template <class Model>
    static JSONTransformer<std::shared_ptr<Model>> modelTransformer() {
        return [](const nlohmann::json& value, std::shared_ptr<Model>& property,
                  JSONMappingFailure& failure) {
            if (value.is_null()) {
                property = nullptr;
                return true;
            }
            property = modelFromObject<Model>(value, failure);
            return property != nullptr;
        };
    }

    template <class Model>
    static JSONTransformer<std::vector<std::shared_ptr<Model>>> arrayTransformer() {
        return [](const nlohmann::json& value, std::vector<std::shared_ptr<Model>>& property,
                  JSONMappingFailure& failure) {
            property.clear();
            if (value.is_null()) {
                return true;
            }
            if (!value.is_array()) {
                return failure.failKind("an array of objects", value);
            }
            property.reserve(value.size());
            for (std::size_t index = 0; index < value.size(); ++index) {
                auto element = modelFromObject<Model>(value[index], failure);
                if (!element) {
                    failure.prependIndex(index);
                    return false;
                }
                property.push_back(std::move(element));
            }
            return true;
        };
    }
};

template <class Model>
struct JSONDefaultTransformer<std::shared_ptr<Model>> {
    static JSONTransformer<std::shared_ptr<Model>> make() {
        return JSONModelTransformers::modelTransformer<Model>();
    }
};

template <class Model>
struct JSONDefaultTransformer<std::vector<std::shared_ptr<Model>>> {
    static JSONTransformer<std::vector<std::shared_ptr<Model>>> make() {
        return JSONModelTransformers::arrayTransformer<Model>();
    }
};
