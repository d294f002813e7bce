#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/json/JSONValue.h"

// What went wrong while mapping a document, and where. A transformer states the reason; each
// level of the model tree adds its key or index on the way back out, so a document that maps
// cleanly never touches it.
class JSONMappingFailure {
  public:
    // `underlyingError` is the transformer's own error record, when it makes one.
    void fail(std::string reason, std::optional<NSError> underlyingError = std::nullopt);
    // Fails with "Expected <expected>, got <kind of value>"; answers false.
    bool failKind(const char* expected, const JSONValue& value);
    void prependKeyPath(std::string_view keyPath);
    void prependIndex(std::size_t index);

    const std::string& reason() const { return reason_; }
    const std::optional<NSError>& underlyingError() const { return underlyingError_; }
    // The location of the bad value, e.g. "shows[3].episodes[0].airDate"; "" for the root.
    std::string keyPath() const;

    // "object", "array", "string", "number", "boolean" or "null".
    static const char* kindName(const JSONValue& value);

  private:
    struct Segment {
        std::string text;
        bool isIndex = false;
    };
    std::string reason_;
    std::optional<NSError> underlyingError_;
    std::vector<Segment> reversedSegments_;
};
