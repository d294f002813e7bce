#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "services/devserver/DevServerError.h"

namespace lumora::devserver {

// The sample data files. URLs in them name the devserver as "{{host}}", since its port is only
// known once it has bound one.
namespace Fixtures {
// The folder of the sample data in the source tree.
std::filesystem::path defaultDirectory();
// The JSON of `directory`/`name` with every "{{host}}" replaced by `host`. Throws DevServerError
// naming the file when it can't be read or isn't JSON.
nlohmann::json read(const std::filesystem::path& directory, const std::string& name,
                    std::string_view host);
// The member `key` of `object` when it is of the expected kind, else throws DevServerError
// naming `where` (a fixture that lacks what the server builds on is a mistake in the data).
const nlohmann::json& require(const nlohmann::json& object, const char* key,
                              nlohmann::json::value_t kind, std::string_view where);
// `value` when it is an object, else throws DevServerError naming `where`.
const nlohmann::json& requireObject(const nlohmann::json& value, std::string_view where);
// The text member `key` of `object`, `fallback` when it has none; throws DevServerError naming
// `where` and `key` when it is there but not text.
std::string optionalText(const nlohmann::json& object, const char* key, std::string_view where,
                         std::string fallback = "");
// The whole number member `key` of `object` when it lies in least..most, else throws
// DevServerError naming `where` and `key`.
long long requireWholeNumber(const nlohmann::json& object, const char* key, long long least,
                             long long most, std::string_view where);
}  // namespace Fixtures

}  // namespace lumora::devserver
