/*
 * Finds the data folder once per process, from setRoot or else the environment, and makes each
 * folder it hands out private on every call. An empty environment variable counts as unset.
 */
#include "platform/foundation/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/foundation/Log.h"

namespace fs = std::filesystem;

namespace {

// Empty until root() or setRoot fills it; after that the environment is no longer read.
std::optional<fs::path>& chosenRoot() {
    static std::optional<fs::path> root;
    return root;
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

fs::path homeFolder() {
    if (auto home = environment("HOME")) {
        return *home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return fs::current_path();
}

}  // namespace

bool DataFolder::makePrivateFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        return true;
    }
    // Each missing parent is made private too, not only the last.
    if (folder.has_parent_path() && folder.parent_path() != folder &&
        !makePrivateFolder(folder.parent_path())) {
        return false;
    }
    // Reached once every parent exists; the recursion stops at a path with no parent or one that
    // is its own parent, such as /.
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // The umask may have taken more than the others' bits.
        ::chmod(folder.c_str(), 0700);
        return true;
    }
    // errno is saved before is_directory or logging can overwrite it.
    const int failure = errno;
    // EEXIST with a directory there means another thread or process made it first, which counts as
    // success.
    if (failure == EEXIST && fs::is_directory(folder, error)) {
        return true;
    }
    LOG_ERROR("Cannot create the folder {}: {}", folder.string(), std::strerror(failure));
    return false;
}

fs::path DataFolder::environmentRoot() {
    if (auto dataDir = environment("LUMORA_DATA_DIR")) {
        return *dataDir;
    }
    if (auto xdgDataHome = environment("XDG_DATA_HOME")) {
        return fs::path(*xdgDataHome) / "lumora";
    }
    return homeFolder() / ".local" / "share" / "lumora";
}

fs::path DataFolder::root() {
    auto& root = chosenRoot();
    if (!root) {
        root = environmentRoot();
    }
    // Called every time, so a folder removed during the run is made again; its result is ignored.
    makePrivateFolder(*root);
    return *root;
}

fs::path DataFolder::documents() {
    fs::path documents = root() / "Documents";
    makePrivateFolder(documents);
    return documents;
}

void DataFolder::setRoot(const fs::path& root) {
    chosenRoot() = root;
}
