/*
 * Reads a resource folder's Info.json once, at construction. It then overrides the build number
 * key with the build's own value and picks a region whose name can go into paths. Strings tables
 * are read lazily, one per name, and kept for the bundle's lifetime. The main bundle is held by
 * SharedInstance and built from mainBundlePath(). Resource and table lookups pass every
 * caller-supplied name through isPlainName before joining it to the folder.
 */
#include "platform/foundation/NSBundle.h"

#include <cstdlib>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"

namespace fs = std::filesystem;

#ifndef LUMORA_RESOURCES_DIR
// Fallback used only when the build does not define the resources folder; a relative path resolves
// against the working directory.
#define LUMORA_RESOURCES_DIR "resources"
#endif
#ifndef LUMORA_BUILD_NUMBER
// Fallback used only when the build does not define a build number; the one-argument constructor
// passes it on.
#define LUMORA_BUILD_NUMBER "120"
#endif

namespace {

constexpr const char* kBuildNumberKey = "CFBundleVersion";
constexpr const char* kRegionKey = "CFBundleDevelopmentRegion";
constexpr const char* kDefaultTable = "Localizable";

// The environment variable wins only when it is set and non-empty; an empty value is treated like
// an unset one.
fs::path mainBundlePath() {
    const char* fromEnvironment = std::getenv("LUMORA_RESOURCES_DIR");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    return LUMORA_RESOURCES_DIR;
}

// No value for a missing file; an unreadable or malformed one is logged and reads as empty.
std::optional<nlohmann::json> readObject(const fs::path& path) {
    std::error_code error;
    // The error_code overload does not throw, and a failed check returns false, so an inaccessible
    // file is treated like a missing one.
    if (!fs::exists(path, error)) {
        return std::nullopt;
    }
    const auto text = AtomicFile::read(path);
    // A failed read yields a null JSON value, which fails the object check below and is logged
    // like malformed text.
    auto object = text ? JsonText::parse(*text) : nlohmann::json();
    if (!object.is_object()) {
        LOG_ERROR("The bundle file {} holds no JSON object", path.string());
        // An empty object rather than no value, so callers can tell a present-but-bad file from a
        // missing one.
        return nlohmann::json::object();
    }
    return object;
}

// Refuses any name containing "/", "..", or NUL, e.g. "a..b" is refused too; an empty name passes,
// so callers check emptiness themselves.
bool isPlainName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

// The lambda builds a bundle from mainBundlePath() with the compiled build number; SharedInstance
// decides when it runs.
std::shared_ptr<NSBundle> NSBundle::mainBundle() {
    return SharedInstance<NSBundle>::get(
        [] { return std::make_shared<NSBundle>(mainBundlePath()); });
}

void NSBundle::resetMainBundle() {
    SharedInstance<NSBundle>::reset();
}

void NSBundle::setMainBundle(std::shared_ptr<NSBundle> bundle) {
    SharedInstance<NSBundle>::set(std::move(bundle));
}

NSBundle::NSBundle(fs::path path) : NSBundle(std::move(path), LUMORA_BUILD_NUMBER) {}

NSBundle::NSBundle(fs::path path, const std::string& buildNumber) : path_(std::move(path)) {
    const fs::path infoFile = path_ / "Info.json";
    auto info = readObject(infoFile);
    // Only a missing Info.json is logged here; a malformed one was already logged by readObject,
    // and both end as an empty object.
    if (!info) {
        LOG_ERROR("The bundle {} has no Info.json", path_.string());
    }
    info_ = info.value_or(nlohmann::json::object());
    // The build number belongs to the build, not to a file that could lag behind it: the value
    // given by the build always replaces any in Info.json, and an empty one means no number.
    if (buildNumber.empty()) {
        info_.erase(kBuildNumberKey);
    } else {
        info_[kBuildNumberKey] = buildNumber;
    }
    // Falls back to "en" when the key is absent, not a string, or not a plain name (such as
    // "../x"), so region_ can be joined into paths safely.
    const auto region = info_.find(kRegionKey);
    region_ =
        region != info_.end() && region->is_string() && isPlainName(region->get<std::string>())
            ? region->get<std::string>()
            : "en";
}

std::optional<std::string> NSBundle::pathForResource(const std::string& name,
                                                     const std::string& type) const {
    if (name.empty() || !isPlainName(name) || !isPlainName(type)) {
        return std::nullopt;
    }
    const std::string fileName = type.empty() ? name : name + "." + type;
    // The bundle root is searched before the region folder, so for "icon" and "png" path_/icon.png
    // wins over path_/en.lproj/icon.png.
    for (const fs::path& folder : {path_, path_ / (region_ + ".lproj")}) {
        const fs::path candidate = folder / fileName;
        std::error_code error;
        // Directories and unreadable entries do not match; a filesystem error counts as not found.
        if (fs::is_regular_file(candidate, error)) {
            return candidate.string();
        }
    }
    return std::nullopt;
}

NSURL NSBundle::bundleURL() const {
    return NSURL::fileURLWithPath(path_.string());
}

std::optional<NSURL> NSBundle::URLForResource(const std::string& name,
                                              const std::string& extension) const {
    const auto path = pathForResource(name, extension);
    if (!path) {
        return std::nullopt;
    }
    return NSURL::fileURLWithPath(*path);
}

std::optional<nlohmann::json> NSBundle::objectForInfoDictionaryKey(const std::string& key) const {
    const auto found = info_.find(key);
    if (found == info_.end()) {
        return std::nullopt;
    }
    // Returns a copy of the stored value, so later changes to info_ do not show through it.
    return *found;
}

std::string NSBundle::localizedStringForKey(const std::string& key, const std::string& value,
                                            const std::optional<std::string>& table) const {
    // An empty table name is treated like no table, so both read "Localizable".
    const auto& strings = _table(table && !table->empty() ? *table : kDefaultTable);
    const auto found = strings.find(key);
    // A key whose value is not a string (a number, an object) falls back to `value` just like a
    // missing key.
    if (found == strings.end() || !found->is_string()) {
        return value;
    }
    return found->get<std::string>();
}

// Every name is cached, including refused and missing ones, so a missing file is read at most
// once. Edits on disk after the first read are not seen. The returned reference stays valid
// because std::map elements do not move on later emplace.
const nlohmann::json& NSBundle::_table(const std::string& name) const {
    if (const auto cached = tables_.find(name); cached != tables_.end()) {
        return cached->second;
    }
    nlohmann::json strings = nlohmann::json::object();
    // A name that is not plain caches an empty table without touching the filesystem.
    if (isPlainName(name)) {
        strings = readObject(path_ / (region_ + ".lproj") / (name + ".json"))
                      .value_or(nlohmann::json::object());
    }
    return tables_.emplace(name, std::move(strings)).first->second;
}

std::string NSLocalizedString(const std::string& key) {
    // Passes an empty fallback, so a missing key yields the empty string.
    return NSBundle::mainBundle()->localizedStringForKey(key, "", std::nullopt);
}
