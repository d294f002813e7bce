/*
 * Flattens what the devserver recorded into lists of JSON objects, one list per kind.
 * `serverRecords` picks a builder by the kind's name. Each builder reads the server's accessors
 * and shapes every entry into a flat object that scripts can compare.
 */
#include "sim/HostRecords.h"

#include <map>

namespace lumora::sim {

namespace {

using lumora::devserver::AnalyticsCollector;
using lumora::devserver::DevServer;
using nlohmann::json;

// One object per recent request, in the order `recentRequests` gives them.
std::vector<json> requests(DevServer& server) {
    std::vector<json> records;
    for (const auto& request : server.recentRequests()) {
        json record = {
            {"method", request.method}, {"path", request.path}, {"target", request.target}};
        // The optional userToken and deviceType keys are left out, not written as null, when the
        // request had none.
        if (request.userToken) {
            record["userToken"] = *request.userToken;
        }
        if (request.deviceType) {
            record["deviceType"] = *request.deviceType;
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<json> history(DevServer& server) {
    // Users by their e-mail where the identity service knows it, else by their id.
    std::map<std::string, json> emails;
    // Keyed by uid; a later account with the same uid overwrites an earlier one.
    for (const auto& account : server.identity().accounts()) {
        emails[account["uid"].get<std::string>()] = account["email"];
    }
    std::vector<json> records;
    // Records come out grouped by user, in the iteration order of `watchHistories`. A user with no
    // known account is shown by the raw id as a JSON string.
    for (const auto& [user, watched] : server.watchHistories()) {
        const auto email = emails.find(user);
        for (const auto& record : watched) {
            records.push_back({{"user", email != emails.end() ? email->second : json(user)},
                               {"videoId", record.videoId},
                               {"brightcoveId", record.brightcoveId},
                               {"currentPosition", record.currentPosition},
                               {"isComplete", record.isComplete},
                               {"lastWatchedDate", record.lastWatchedDate()}});
        }
    }
    return records;
}

std::vector<json> analytics(DevServer& server) {
    std::vector<json> records;
    for (const auto kind : {AnalyticsCollector::Kind::Pipeline, AnalyticsCollector::Kind::Audience,
                            AnalyticsCollector::Kind::Product}) {
        // "/collect/<kind>"
        const auto path = AnalyticsCollector::path(kind);
        // Keeps the text after the last slash, so "/collect/<kind>" gives "<kind>". A path without
        // a slash gives npos + 1, which is 0, so the whole path is kept.
        const auto name = path.substr(path.find_last_of('/') + 1);
        for (auto& event : server.analytics().events(kind)) {
            records.push_back({{"collector", name}, {"event", std::move(event)}});
        }
    }
    return records;
}

// Copies the array's elements in order; a JSON null yields an empty list.
std::vector<json> listed(const json& array) {
    return {array.begin(), array.end()};
}

}  // namespace

// An unknown kind answers no value, which differs from a known kind that has no records and
// answers an empty list.
std::optional<std::vector<json>> serverRecords(DevServer& server, const std::string& kind) {
    if (kind == "requests") {
        return requests(server);
    }
    if (kind == "history") {
        return history(server);
    }
    if (kind == "analytics") {
        return analytics(server);
    }
    if (kind == "accounts") {
        return listed(server.identity().accounts());
    }
    if (kind == "mail") {
        return listed(server.identity().sentMails());
    }
    return std::nullopt;
}

}  // namespace lumora::sim
