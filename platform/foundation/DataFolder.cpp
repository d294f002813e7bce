#include "platform/foundation/DataFolder.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <optional>

#include "platform/foundation/Log.h"

namespace fs = std::filesystem;

namespace {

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

// Makes `folder` (and any missing parent) private to the user when it is new; a folder that is
// already there keeps its mode.
void makeFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        return;
    }
    fs::create_directories(folder, error);
    if (error) {
        LOG_ERROR("Cannot create the folder {}: {}", folder.string(), error.message());
        return;
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error) {
        LOG_ERROR("Cannot make the folder {} private: {}", folder.string(), error.message());
    }
}

}  // namespace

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
    makeFolder(*root);
    return *root;
}

fs::path DataFolder::documents() {
    fs::path documents = root() / "Documents";
    makeFolder(documents);
    return documents;
}

void DataFolder::setRoot(const fs::path& root) {
    chosenRoot() = root;
}
