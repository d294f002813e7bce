#pragma once

#include <filesystem>

// The app's data folder: documents, user defaults, keychain file and store live under it. It is
// the LUMORA_DATA_DIR environment variable when set, else $XDG_DATA_HOME/lumora, else
// ~/.local/share/lumora. Made on first use, readable by the user only.
namespace DataFolder {
std::filesystem::path root();
std::filesystem::path documents();
// The folder the environment names, whether or not setRoot chose another.
std::filesystem::path environmentRoot();
// Makes `folder` (and any missing parent) readable by the user only when it is new; a folder
// already there keeps its mode. False (logged) when it can't be made.
bool makePrivateFolder(const std::filesystem::path& folder);
// Overrides the environment for the rest of the process (tests give each process its own).
void setRoot(const std::filesystem::path& root);
}  // namespace DataFolder
