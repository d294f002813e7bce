#include "platform/json/JSONDocument.h"

#include "platform/foundation/JsonText.h"

JSONDocument::JSONDocument(std::string_view text) : JSONDocument(text, false) {}

JSONDocument::JSONDocument(const std::string& text)
    : JSONDocument(text, text.capacity() - text.size() >= kPadding) {}

// The parser's own buffers (its index of the text, its copy of it) go with it here; only the
// document is kept.
JSONDocument::JSONDocument(std::string_view text, bool isPadded) {
    simdjson::dom::parser parser;
    if (parser.parse_into_document(document_, text.data(), text.size(), !isPadded).get(root_) ==
        simdjson::SUCCESS) {
        isValid_ = true;
        return;
    }
    document_ = simdjson::dom::document();
    auto parsed = JsonText::read(text, JsonText::kAnyDepth);
    fallback_ = std::move(parsed.value);
    problem_ = std::move(parsed.problem);
    usesFallback_ = true;
    isValid_ = !fallback_.is_discarded();
}

JSONValue JSONDocument::root() const {
    return usesFallback_ ? JSONValue(fallback_) : JSONValue(root_);
}
