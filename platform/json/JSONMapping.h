#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <span>

#include "platform/json/JSONKeyPath.h"
#include "platform/json/JSONKeyTable.h"
#include "platform/json/JSONMappingFailure.h"
#include "platform/json/JSONModel.h"
#include "platform/json/JSONModelArena.h"
#include "platform/json/JSONTransformer.h"
#include "platform/json/JSONValue.h"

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
          read_([member, transformer = std::move(transformer)](Model& model, const JSONValue& value,
                                                               JSONMappingFailure& failure) {
              return transformer(value, model.*member, failure);
          }) {}

    const std::string& propertyKey() const { return propertyKey_; }
    const JSONKeyPath& keyPath() const { return keyPath_; }
    bool read(Model& model, const JSONValue& value, JSONMappingFailure& failure) const {
        return read_(model, value, failure);
    }

  private:
    std::string propertyKey_;
    JSONKeyPath keyPath_;
    std::function<bool(Model&, const JSONValue&, JSONMappingFailure&)> read_;
};

// A model class's map from properties to JSON key paths. Only the keys it names are read; a
// missing key leaves its property as the model was made.
template <class Model>
class JSONMapping {
  public:
    JSONMapping() = default;
    JSONMapping(std::initializer_list<JSONProperty<Model>> properties) : properties_(properties) {
        std::vector<std::string> firstKeys;
        for (const auto& property : properties_) {
            const std::string& key = property.keyPath().firstKey();
            const auto found = std::find(firstKeys.begin(), firstKeys.end(), key);
            slots_.push_back(static_cast<std::size_t>(found - firstKeys.begin()));
            if (found == firstKeys.end()) {
                firstKeys.push_back(key);
            }
        }
        firstKeys_ = JSONKeyTable(std::move(firstKeys));
    }

    // Fills `model` from the JSON object `object`, in the order of its properties. One pass over
    // the object's members finds the value under each first key; a key the text repeats keeps
    // its last value, as a tree built from the text does.
    bool apply(Model& model, const JSONValue& object, JSONMappingFailure& failure) const {
        std::array<std::optional<JSONValue>, kInlineSlots> inlineSlots;
        std::vector<std::optional<JSONValue>> manySlots;
        std::span<std::optional<JSONValue>> values(inlineSlots.data(), firstKeys_.size());
        if (firstKeys_.size() > kInlineSlots) {
            manySlots.resize(firstKeys_.size());
            values = manySlots;
        }
        object.forEachMember([&](std::string_view key, const JSONValue& value) {
            if (const auto slot = firstKeys_.slotOfKey(key)) {
                values[*slot] = value;
            }
            return true;
        });
        for (std::size_t index = 0; index < properties_.size(); ++index) {
            const auto& property = properties_[index];
            std::optional<JSONValue> value = values[slots_[index]];
            if (!property.keyPath().followFromFirstKey(value, failure)) {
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
    // Enough for every model's keys without a heap allocation per object.
    static constexpr std::size_t kInlineSlots = 32;

    std::vector<JSONProperty<Model>> properties_;
    // The distinct first keys of the properties' key paths, and each property's slot among them.
    JSONKeyTable firstKeys_;
    std::vector<std::size_t> slots_;
};

// Nested models: a JSON object read by the model class's own map, and a JSON array of such
// objects read element by element in order.
class JSONModelTransformers {
  public:
    template <class Model>
    static std::shared_ptr<Model> modelFromObject(const JSONValue& object,
                                                  JSONMappingFailure& failure) {
        if (!object.isObject()) {
            failure.failKind("an object", object);
            return nullptr;
        }
        auto model = JSONModelArena::make<Model>();
        if (!Model::JSONKeyPathsByPropertyKey().apply(*model, object, failure)) {
            return nullptr;
        }
        return model;
    }

    template <class Model>
    static JSONTransformer<std::shared_ptr<Model>> modelTransformer() {
        return [](const JSONValue& value, std::shared_ptr<Model>& property,
                  JSONMappingFailure& failure) {
            if (value.isNull()) {
                property = nullptr;
                return true;
            }
            property = modelFromObject<Model>(value, failure);
            return property != nullptr;
        };
    }

    template <class Model>
    static JSONTransformer<std::vector<std::shared_ptr<Model>>> arrayTransformer() {
        return [](const JSONValue& value, std::vector<std::shared_ptr<Model>>& property,
                  JSONMappingFailure& failure) {
            property.clear();
            if (value.isNull()) {
                return true;
            }
            if (!value.isArray()) {
                return failure.failKind("an array of objects", value);
            }
            property.reserve(value.size());
            return value.forEachElement([&](std::size_t index, const JSONValue& item) {
                auto element = modelFromObject<Model>(item, failure);
                if (!element) {
                    failure.prependIndex(index);
                    return false;
                }
                property.push_back(std::move(element));
                return true;
            });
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
