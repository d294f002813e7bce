#pragma once

#include <string>
#include <string_view>

#include <simdjson.h>
#include <nlohmann/json.hpp>

#include "platform/json/JSONValue.h"

// JSON text parsed in bulk for the mapper: a few large allocations instead of one per value,
// all released with the document. Text the bulk parser refuses but nlohmann reads (numbers
// beyond 64 bits, a byte order mark, nesting past its depth) is read by nlohmann instead, so
// that both accept the same texts. Its values live as long as the document, which stays where
// it was made; the text may go once it is made.
class JSONDocument {
  public:
    // What the bulk parser reads past the end of the text.
    static constexpr std::size_t kPadding = simdjson::SIMDJSON_PADDING;

    // Parses a padded copy of `text`: the bulk parser reads a little past the end.
    explicit JSONDocument(std::string_view text);
    // Parses `text` where it lies when its spare capacity holds that padding, as a string that
    // grew by appending usually does.
    explicit JSONDocument(const std::string& text);
    JSONDocument(const JSONDocument&) = delete;
    JSONDocument& operator=(const JSONDocument&) = delete;

    // False when the text is not JSON; there is no root then.
    bool isValid() const { return isValid_; }
    // Why the text is not JSON, when it is not.
    const std::string& problem() const { return problem_; }
    JSONValue root() const;

  private:
    JSONDocument(std::string_view text, bool isPadded);

    simdjson::dom::document document_;
    simdjson::dom::element root_;
    nlohmann::json fallback_;
    std::string problem_;
    bool usesFallback_ = false;
    bool isValid_ = false;
};
