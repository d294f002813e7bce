#pragma once

#include <sys/types.h>
#include <filesystem>
#include <optional>
#include <string_view>

// Temporary folders named after the process that owns them, "<prefix>-<pid>-XXXXXX" in the
// system's temporary folder, so that one left by a process that is gone (ended by kill -9) can
// be told from one in use by another run, and removed.
namespace ProcessFolder {
// Whether process `pid` may still be running (it exists, or belongs to another user).
bool mayBeAlive(pid_t pid);
// The process id a name of the form "<prefix>-<pid>-XXXXXX" holds, when it has exactly that form.
std::optional<pid_t> ownerOf(std::string_view name, std::string_view prefix);
// A new folder of this process, readable by the user only; no value when it can't be made.
std::optional<std::filesystem::path> make(std::string_view prefix);
// Removes the folders of exactly that form, in the system's temporary folder, whose process is
// gone. Anything else there is left alone.
void removeAbandoned(std::string_view prefix);
}  // namespace ProcessFolder
