#pragma once

#include <sys/types.h>
#include <filesystem>
#include <optional>
#include <string>

// Whole-file reads and crash-safe writes: the text goes to a temporary file beside the target,
// is flushed, and only then renamed over it, so a crash leaves the old file or the new, never a
// mix. Temporaries left by a writer that died before the rename are removed when the file is
// next read or written.
namespace AtomicFile {
// Answers false (and leaves the old file as it was) when any step fails.
[[nodiscard]] bool write(const std::filesystem::path& path, const std::string& contents,
                         mode_t mode = 0644);
// No value when the file is missing or unreadable.
std::optional<std::string> read(const std::filesystem::path& path);
}  // namespace AtomicFile
