#include "services/devserver/Fixtures.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/foundation/JsonText.h"

namespace lumora::devserver {

std::filesystem::path Fixtures::defaultDirectory() {
    return LUMORA_DEVSERVER_FIXTURES_DIR;
}

nlohmann::json Fixtures::read(const std::filesystem::path& directory, const std::string& name,
                              std::string_view host) {
    const auto path = directory / name;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw DevServerError(fmt::format("cannot read sample data {}", path.string()));
    }
    std::stringstream contents;
    contents << file.rdbuf();
    std::string text = contents.str();
    constexpr std::string_view placeholder = "{{host}}";
    for (auto at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + host.size())) {
        text.replace(at, placeholder.size(), host);
    }
    auto parsed = JsonText::read(text);
    if (parsed.value.is_discarded()) {
        throw DevServerError(
            fmt::format("sample data {} is not valid JSON: {}", path.string(), parsed.problem));
    }
    return std::move(parsed.value);
}

const nlohmann::json& Fixtures::require(const nlohmann::json& object, const char* key,
                                        nlohmann::json::value_t kind, std::string_view where) {
    const auto found = object.find(key);
    if (found == object.end() || found->type() != kind) {
        throw DevServerError(fmt::format("sample data: {} lacks a valid \"{}\"", where, key));
    }
    return *found;
}

const nlohmann::json& Fixtures::requireObject(const nlohmann::json& value, std::string_view where) {
    if (!value.is_object()) {
        throw DevServerError(fmt::format("sample data: {} is not an object", where));
    }
    return value;
}

std::string Fixtures::optionalText(const nlohmann::json& object, const char* key,
                                   std::string_view where, std::string fallback) {
    const auto found = requireObject(object, where).find(key);
    if (found == object.end()) {
        return fallback;
    }
    if (!found->is_string()) {
        throw DevServerError(
            fmt::format("sample data: {} has a \"{}\" that is not text", where, key));
    }
    return found->get<std::string>();
}

}  // namespace lumora::devserver
