#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JSONMappingFailure.h"
#include "platform/json/JSONValue.h"

// One key, or keys joined by "." that reach into nested objects; split once when a mapping is
// made.
class JSONKeyPath {
  public:
    explicit JSONKeyPath(std::string_view text);

    const std::string& text() const { return text_; }
    const std::string& firstKey() const { return keys_.front(); }

    // Given `value`, the value under the first key (none when missing), follows the other keys:
    // leaves the value under the whole path, or none when a key is missing or an object on the
    // way is null. Fails when a value on the way is not an object.
    bool followFromFirstKey(std::optional<JSONValue>& value, JSONMappingFailure& failure) const {
        return keys_.size() == 1 || followNestedKeys(value, failure);
    }

  private:
    bool followNestedKeys(std::optional<JSONValue>& value, JSONMappingFailure& failure) const;

    std::string text_;
    std::vector<std::string> keys_;
};
