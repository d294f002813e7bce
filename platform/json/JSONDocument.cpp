#include "platform/json/JSONDocument.h"

#include "platform/foundation/JsonText.h"

JSONDocument::JSONDocument(std::string_view text) {
    if (parser_.parse(text.data(), text.size()).get(root_) == simdjson::SUCCESS) {
        isValid_ = true;
        return;
    }
    // The bulk parser's buffers are not needed any more.
    parser_ = simdjson::dom::parser();
    fallback_ = JsonText::parse(text);
    usesFallback_ = true;
    isValid_ = !fallback_.is_discarded();
}

JSONValue JSONDocument::root() const {
    return usesFallback_ ? JSONValue(fallback_) : JSONValue(root_);
}
