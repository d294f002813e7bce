/*
 * Splits a dotted key path into its keys and follows the keys after the first through nested
 * objects. When a value on the way is not an object, the failure names how far the path got.
 */
#include "platform/json/JSONKeyPath.h"

JSONKeyPath::JSONKeyPath(std::string_view text) : text_(text) {
    std::size_t start = 0;
    while (true) {
        // With no dot left, npos minus start still lies past the end, so substr takes the rest;
        // "a..b" gives an empty middle key.
        const std::size_t dot = text.find('.', start);
        keys_.emplace_back(text.substr(start, dot - start));
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
}

bool JSONKeyPath::followNestedKeys(std::optional<JSONValue>& value,
                                   JSONMappingFailure& failure) const {
    for (std::size_t index = 1; index < keys_.size() && value; ++index) {
        // A null object on the way ends the path with no value instead of failing.
        if (value->isNull()) {
            value.reset();
            return true;
        }
        if (!value->isObject()) {
            failure.failKind("an object", *value);
            // For example, with path "a.b.c" and a number under "a.b", index is 2 and the failure
            // is prefixed with "a.b".
            std::string reached = keys_[0];
            for (std::size_t k = 1; k < index; ++k) {
                reached += '.' + keys_[k];
            }
            failure.prependKeyPath(reached);
            return false;
        }
        value = value->member(keys_[index]);
    }
    return true;
}
