#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSURL.h"

// A folder of resources with its Info values (Info.json) and its strings tables
// (<region>.lproj/<table>.json, JSON objects of key -> text, region from the Info value
// "CFBundleDevelopmentRegion", "en" when absent). The main bundle is the folder named by the
// LUMORA_RESOURCES_DIR environment variable, else the repository's resources folder.
class NSBundle {
  public:
    static std::shared_ptr<NSBundle> mainBundle();
    // Drops the main bundle; the next mainBundle() looks at the environment and files again.
    static void resetMainBundle();
    // Makes `bundle` the main bundle until the next reset (for tests of another build).
    static void setMainBundle(std::shared_ptr<NSBundle> bundle);

    // The folder as this build has it.
    explicit NSBundle(std::filesystem::path path);
    // The folder as a build numbered `buildNumber` would have it; an empty number means none.
    NSBundle(std::filesystem::path path, const std::string& buildNumber);

    const std::filesystem::path& bundlePath() const { return path_; }
    // A file URL of the bundle's folder, ending in "/" so that relative references resolve
    // inside it.
    NSURL bundleURL() const;

    // The file "name.type" (or "name" when `type` is empty) in the bundle or its region's
    // folder; no value when there is none. Names that could leave the bundle (holding "/" or
    // "..") are refused.
    std::optional<std::string> pathForResource(const std::string& name,
                                               const std::string& type) const;

    // The file URL of pathForResource(name, extension).
    std::optional<NSURL> URLForResource(const std::string& name,
                                        const std::string& extension) const;

    // Every Info value; "CFBundleVersion" always comes from the build (see NSBundle.cpp).
    const nlohmann::json& infoDictionary() const { return info_; }
    std::optional<nlohmann::json> objectForInfoDictionaryKey(const std::string& key) const;

    // The text of `key` in `table` ("Localizable" when none or empty), else `value`.
    std::string localizedStringForKey(const std::string& key, const std::string& value,
                                      const std::optional<std::string>& table) const;

  private:
    std::filesystem::path path_;
    nlohmann::json info_;
    std::string region_;
    // Strings tables by name, read on first use.
    mutable std::map<std::string, nlohmann::json> tables_;

    const nlohmann::json& _table(const std::string& name) const;
};

// The text of `key` in the main bundle's default strings table, the empty string when missing.
std::string NSLocalizedString(const std::string& key);
