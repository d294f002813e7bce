#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The user's preferences: typed values by key, kept as one JSON object in a file of the data
// folder. Every change is written through at once (atomically), so a value set is both readable
// at once and still there on the next launch; `synchronize` retries a write that failed. A file
// that is missing reads as empty; an unreadable or corrupt one also reads as empty, is logged as
// an error and is moved aside. No defaults are registered: a key never set reads as absent.
class NSUserDefaults {
  public:
    static std::shared_ptr<NSUserDefaults> standardUserDefaults();
    // Drops the shared instance without writing; the next standardUserDefaults() reads the file
    // again, as a new launch would.
    static void resetStandardUserDefaults();

    explicit NSUserDefaults(std::filesystem::path file);

    // The stored value, or no value for a key never set.
    std::optional<nlohmann::json> objectForKey(const std::string& key) const;
    // A string, or a number written as text.
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<nlohmann::json> arrayForKey(const std::string& key) const;
    std::optional<nlohmann::json> dictionaryForKey(const std::string& key) const;
    // NO for a key never set. Numbers count when not 0, strings when they start with "Y", "y",
    // "T", "t" or a digit 1-9.
    bool boolForKey(const std::string& key) const;
    // 0 for a key never set or a value that is no number; YES counts 1; numeric text is read.
    long integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;

    // A null value removes the key.
    void setObject(const nlohmann::json& value, const std::string& key);
    void setBool(bool value, const std::string& key);
    void setInteger(long value, const std::string& key);
    void setDouble(double value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // Answers whether everything set so far is in the file, writing it again when an earlier
    // write failed.
    bool synchronize();

    const nlohmann::json& dictionaryRepresentation() const { return values_; }

  private:
    std::filesystem::path file_;
    nlohmann::json values_;
    bool unsaved_ = false;

    const nlohmann::json* _find(const std::string& key) const;
    void _save();
};
