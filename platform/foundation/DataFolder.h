#pragma once

#include <filesystem>

// The app's data folder: documents, user defaults, keychain file and store live under it. It is
// the LUMORA_DATA_DIR environment variable when set, else $XDG_DATA_HOME/lumora, else
// ~/.local/share/lumora. Made on first use.
namespace DataFolder {
std::filesystem::path root();
std::filesystem::path documents();
// Overrides the environment for the rest of the process (tests give each process its own).
void setRoot(const std::filesystem::path& root);
}  // namespace DataFolder
