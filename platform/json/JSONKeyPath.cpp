#include "platform/json/JSONKeyPath.h"

JSONKeyPath::JSONKeyPath(std::string_view text) : text_(text) {
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        keys_.emplace_back(text.substr(start, dot - start));
        if (dot == std::string_view::npos) {
            break;
        }
        start = dot + 1;
    }
}

bool JSONKeyPath::find(const nlohmann::json& object, const nlohmann::json*& value,
                       JSONMappingFailure& failure) const {
    value = &object;
    for (std::size_t index = 0; index < keys_.size(); ++index) {
        if (value->is_null()) {
            value = nullptr;
            return true;
        }
        if (!value->is_object()) {
            failure.failKind("an object", *value);
            std::string reached = keys_[0];
            for (std::size_t k = 1; k < index; ++k) {
                reached += '.' + keys_[k];
            }
            failure.prependKeyPath(reached);
            return false;
        }
        const auto found = value->find(keys_[index]);
        if (found == value->end()) {
            value = nullptr;
            return true;
        }
        value = &*found;
    }
    return true;
}
