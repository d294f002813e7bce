#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lumora::devserver {

// The content of the sample catalogue, as the content service answers it: app parameters per
// platform, the dashboard, all shows, each show's page, each video's recommendations, help and
// privacy texts. Built once from the sample data and only read afterwards, so any thread may
// read it.
class Catalogue {
  public:
    // `host` ("127.0.0.1:<port>") goes into every URL. Throws DevServerError when the data is
    // missing, not JSON, or refers to shows that don't exist.
    static Catalogue load(const std::filesystem::path& directory, std::string_view host);

    // Raises every platform's minimum build (before the catalogue is shared between threads).
    void setMinimumBuildNumber(long buildNumber);
    // Marks every platform's app parameters geoblocked (before the catalogue is shared).
    void setGeoblocked();

    // Each answers nullptr when there is no such platform, show or video.
    const nlohmann::json* appParameters(const std::string& platform) const;
    const nlohmann::json* showPage(const std::string& showId) const;
    const nlohmann::json* recommendations(const std::string& videoId) const;
    const nlohmann::json* video(const std::string& videoId) const;

    const nlohmann::json& dashboard() const { return dashboard_; }
    const nlohmann::json& allShows() const { return allShows_; }
    const nlohmann::json& help() const { return help_; }
    const nlohmann::json& privacyPolicy() const { return privacyPolicy_; }

  private:
    nlohmann::json appParameters_;
    nlohmann::json dashboard_;
    nlohmann::json allShows_;
    nlohmann::json help_;
    nlohmann::json privacyPolicy_;
    std::map<std::string, nlohmann::json> showPages_;
    std::map<std::string, nlohmann::json> recommendations_;
    std::map<std::string, nlohmann::json> videos_;

    void _addShows(const nlohmann::json& shows);
    void _addRecommendations(const nlohmann::json& shows);
    nlohmann::json _showSummary(const std::string& showId, std::string_view where) const;
};

}  // namespace lumora::devserver
