/*
 * Loads the sample data files as JSON after putting the given host in place of each {{host}}. Its
 * helpers check single fields and throw DevServerError, naming the file or the place in the data,
 * at the first field that is missing or of the wrong kind.
 */
#include "services/devserver/Fixtures.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include <fmt/format.h>

#include "platform/foundation/JsonText.h"

namespace lumora::devserver {

std::filesystem::path Fixtures::defaultDirectory() {
    // The folder is fixed when the code is built, through LUMORA_DEVSERVER_FIXTURES_DIR.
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
    // A key that is present with another JSON type is refused the same as a missing one.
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
    // An absent key yields the fallback; a present one must be text, so null is refused too.
    if (found == object.end()) {
        return fallback;
    }
    if (!found->is_string()) {
        throw DevServerError(
            fmt::format("sample data: {} has a \"{}\" that is not text", where, key));
    }
    return found->get<std::string>();
}

long long Fixtures::requireWholeNumber(const nlohmann::json& object, const char* key,
                                       long long least, long long most, std::string_view where) {
    const auto found = requireObject(object, where).find(key);
    // Read as the kind it is: a number past the signed range would wrap if read as signed.
    std::optional<long long> number;
    // 9223372036854775808 is unsigned and above the signed maximum, so number stays empty and the
    // call throws. -5 is a signed integer and is read directly, while 2.0 is a float and matches
    // neither branch.
    if (found != object.end() && found->is_number_unsigned()) {
        if (const auto value = found->get<std::uint64_t>();
            value <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) {
            number = static_cast<long long>(value);
        }
    } else if (found != object.end() && found->is_number_integer()) {
        number = found->get<long long>();
    }
    // Both least and most are inclusive.
    if (!number || *number < least || *number > most) {
        throw DevServerError(
            fmt::format("sample data: {} has a \"{}\" that is not a whole number from {} to {}",
                        where, key, least, most));
    }
    return *number;
}

}  // namespace lumora::devserver
