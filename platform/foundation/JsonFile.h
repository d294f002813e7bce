#pragma once

#include <sys/types.h>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

// A JSON object kept in one file and written atomically, the way the user defaults and the
// keychain keep theirs.
namespace JsonFile {
// The object in the file; an empty object when the file is missing. A file that cannot be read
// or holds no JSON object also reads as empty: that is logged as an error and the file is moved
// aside (to "<name>.corrupt"), so that the next save neither fails on it nor destroys it.
nlohmann::json readObject(const std::filesystem::path& path);
// Moves a file whose contents cannot be used to "<name>.corrupt", logging `problem` as an error.
void setAside(const std::filesystem::path& path, const std::string& problem);
// Answers false when the file could not be written (the old file is then left as it was).
[[nodiscard]] bool writeObject(const std::filesystem::path& path, const nlohmann::json& object,
                               mode_t mode);
}  // namespace JsonFile
