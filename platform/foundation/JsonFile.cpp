/*
 * Reads and writes one JSON object per file through AtomicFile and JsonText. A bad file is renamed
 * aside rather than left for the next write to overwrite.
 */
#include "platform/foundation/JsonFile.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"

namespace fs = std::filesystem;

nlohmann::json JsonFile::readObject(const fs::path& path) {
    std::error_code error;
    // symlink_status makes a dangling link count as present, so it is set aside rather than
    // treated as missing; a status error reads as missing.
    if (!fs::exists(fs::symlink_status(path, error))) {
        return nlohmann::json::object();
    }
    const auto text = AtomicFile::read(path);
    if (!text) {
        setAside(path, "cannot be read");
        return nlohmann::json::object();
    }
    auto parsed = JsonText::read(*text);
    // Valid JSON that is an array, string or number is refused here just like discarded text.
    if (!parsed.value.is_object()) {
        setAside(path, parsed.problem.empty() ? "holds no JSON object"
                                              : "holds no JSON object (" + parsed.problem + ")");
        return nlohmann::json::object();
    }
    return std::move(parsed.value);
}

void JsonFile::setAside(const fs::path& path, const std::string& problem) {
    fs::path aside = path;
    aside += ".corrupt";
    std::error_code error;
    // On POSIX the rename replaces an older .corrupt file of the same name.
    fs::rename(path, aside, error);
    if (error) {
        LOG_ERROR("{} {}; it cannot be moved aside: {}", path.string(), problem, error.message());
    } else {
        LOG_ERROR("{} {}; it is kept as {}", path.string(), problem, aside.string());
    }
}

bool JsonFile::writeObject(const fs::path& path, const nlohmann::json& object, mode_t mode) {
    // Text that is not UTF-8 is written with replacement characters rather than refused.
    const std::string text =
        object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return AtomicFile::write(path, text, mode);
}
