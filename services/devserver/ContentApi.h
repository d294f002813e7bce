#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <httplib.h>

#include "services/devserver/Catalogue.h"
#include "services/devserver/DevServerOptions.h"
#include "services/devserver/LiveGuide.h"
#include "services/devserver/Route.h"
#include "services/devserver/WatchHistory.h"

namespace lumora::devserver {

// The content service's resources under the API root, answered from the sample catalogue, the
// live guide and the users' watch histories. Must outlive the server that serves its routes.
class ContentApi {
  public:
    static constexpr const char* kRoot = "/vela-api/v3/";

    // The watch histories are kept in `store` when there is one; a damaged record is set aside.
    ContentApi(Catalogue catalogue, LiveGuide guide, const DevServerOptions& options,
               DevServerStore* store);

    std::vector<Route> routes();

    // Gives `user` a watch record of the catalogue's `videoId`, as the newest. Throws
    // DevServerError for a video the catalogue does not have, or when the store fails.
    void addWatchRecord(const std::string& user, const std::string& videoId, double position);
    // What the players reported, by user.
    std::map<std::string, std::vector<WatchRecord>> watchHistories() const {
        return history_.allRecords();
    }

  private:
    Catalogue catalogue_;
    LiveGuide guide_;
    WatchHistory history_;
    std::function<std::chrono::system_clock::time_point()> now_;
    std::function<std::optional<std::string>(const std::string&)> userForToken_;

    [[nodiscard]] std::optional<std::string> _user(const httplib::Request& request,
                                                   httplib::Response& response) const;
    void _submitHistory(const httplib::Request& request, httplib::Response& response);
    void _deleteHistory(const httplib::Request& request, httplib::Response& response);
    nlohmann::json _watching(const std::vector<WatchRecord>& records) const;
};

}  // namespace lumora::devserver
