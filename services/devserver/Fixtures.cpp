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
    auto json = JsonText::parse(text);
    if (json.is_discarded()) {
        throw DevServerError(fmt::format("sample data {} is not valid JSON", path.string()));
    }
    return json;
}

const nlohmann::json& Fixtures::require(const nlohmann::json& object, const char* key,
                                        nlohmann::json::value_t kind, std::string_view where) {
    const auto found = object.find(key);
    if (found == object.end() || found->type() != kind) {
        throw DevServerError(fmt::format("sample data: {} lacks a valid \"{}\"", where, key));
    }
    return *found;
}

}  // namespace lumora::devserver
