#pragma once

template <class Model>
class JSONMapping;

// The base of every model the JSON adapter makes. A subclass answers its own map from
// properties to JSON key paths with a static JSONKeyPathsByPropertyKey(); the base's is empty.
class JSONModel {
  public:
    virtual ~JSONModel() = default;

    static const JSONMapping<JSONModel>& JSONKeyPathsByPropertyKey();
};
