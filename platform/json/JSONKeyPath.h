#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/JSONMappingFailure.h"

// One key, or keys joined by "." that reach into nested objects; split once when a mapping is
// made.
class JSONKeyPath {
  public:
    explicit JSONKeyPath(std::string_view text);

    const std::string& text() const { return text_; }

    // Points `value` at the value under this path in `object`, or at nullptr when a key is
    // missing or an object on the way is null. Fails when a value on the way is not an object.
    bool find(const nlohmann::json& object, const nlohmann::json*& value,
              JSONMappingFailure& failure) const;

  private:
    std::string text_;
    std::vector<std::string> keys_;
};
