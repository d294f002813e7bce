/*
 * Names temporary folders after the process that made them so the owner can be read back from the
 * name later. make builds "<prefix>-<pid>-XXXXXX" and lets mkdtemp create it. removeAbandoned
 * lists the temporary folder and parses each name with ownerOf. It skips any whose owner
 * mayBeAlive, then uses lstat to keep to real directories of this user before removing them.
 */
#include "platform/foundation/ProcessFolder.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <string>

#include "platform/foundation/Log.h"

namespace fs = std::filesystem;

namespace {

// mkdtemp replaces the Xs with letters and digits.
constexpr std::size_t kRandomLength = 6;

}  // namespace

bool ProcessFolder::mayBeAlive(pid_t pid) {
    // Signal 0 only checks that the process exists. EPERM means it exists but belongs to another
    // user. errno is read only after kill has failed.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

std::optional<pid_t> ProcessFolder::ownerOf(std::string_view name, std::string_view prefix) {
    // Needs at least one character after the dash, so `name.front()` below is never read on an
    // empty view.
    if (!name.starts_with(prefix) || name.size() <= prefix.size() + 1 ||
        name[prefix.size()] != '-') {
        return std::nullopt;
    }
    name.remove_prefix(prefix.size() + 1);
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    const std::string_view rest(end, static_cast<std::size_t>(name.data() + name.size() - end));
    // A leading '0' is refused so each pid has one spelling. The tail must be '-' plus exactly six
    // letters or digits. For example, prefix "tmp" and name "tmp-123-a1B2c3" give pid 123 and rest
    // "-a1B2c3" (7 characters).
    const bool formed = error == std::errc() && end != name.data() && name.front() != '0' &&
                        pid > 0 && rest.size() == kRandomLength + 1 && rest.front() == '-' &&
                        std::all_of(rest.begin() + 1, rest.end(), [](char c) {
                            return std::isalnum(static_cast<unsigned char>(c)) != 0;
                        });
    return formed ? std::optional<pid_t>(pid) : std::nullopt;
}

std::optional<fs::path> ProcessFolder::make(std::string_view prefix) {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / std::string(prefix)).string() + "-" +
                          std::to_string(::getpid()) + "-" + std::string(kRandomLength, 'X');
    // mkdtemp overwrites the Xs in `pattern` in place, so on success it holds the created folder's
    // path.
    if (error || !::mkdtemp(pattern.data())) {
        return std::nullopt;
    }
    return fs::path(pattern);
}

void ProcessFolder::removeAbandoned(std::string_view prefix) {
    std::error_code error;
    const auto folder = fs::temp_directory_path(error);
    // Listing stops at the first error, leaving any later entries for another call.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto owner = ownerOf(entry->path().filename().string(), prefix);
        struct stat status = {};
        // Only our own folders: a link or another user's folder of that name is not ours to remove.
        if (!owner || mayBeAlive(*owner) || ::lstat(entry->path().c_str(), &status) != 0 ||
            !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) {
            continue;
        }
        std::error_code removal;
        fs::remove_all(entry->path(), removal);
        if (removal) {
            LOG_ERROR("Cannot remove the abandoned folder {}: {}", entry->path().string(),
                      removal.message());
        }
    }
}
