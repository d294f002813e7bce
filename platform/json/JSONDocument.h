#pragma once

#include <string_view>

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "platform/json/JSONValue.h"

// JSON text parsed in bulk for the mapper: a few large allocations instead of one per value,
// all released with the document. Text the bulk parser refuses but nlohmann reads (numbers
// beyond 64 bits, a byte order mark, nesting past its depth) is read by nlohmann instead, so
// that both accept the same texts. Its values live as long as the document, which stays where
// it was made.
class JSONDocument {
  public:
    explicit JSONDocument(std::string_view text);
    JSONDocument(const JSONDocument&) = delete;
    JSONDocument& operator=(const JSONDocument&) = delete;

    // False when the text is not JSON; there is no root then.
    bool isValid() const { return isValid_; }
    JSONValue root() const;

  private:
    simdjson::dom::parser parser_;
    simdjson::dom::element root_;
    nlohmann::json fallback_;
    bool usesFallback_ = false;
    bool isValid_ = false;
};
