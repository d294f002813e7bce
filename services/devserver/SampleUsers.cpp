/*
 * Reads users.json from the fixtures directory and creates each user in the identity API as a
 * pending or registered account, linking a social identity when one is given. It returns each
 * account's watch history keyed by the id the identity API answered. Every malformed part throws
 * DevServerError naming the file. Nothing here removes accounts added before such a throw.
 */
#include "services/devserver/SampleUsers.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/JsonText.h"
#include "services/devserver/DevServerError.h"

namespace lumora::devserver {

using nlohmann::json;

namespace {

std::vector<SampleWatchPosition> watchPositions(const nlohmann::json& history,
                                                const std::filesystem::path& path) {
    std::vector<SampleWatchPosition> positions;
    if (!history.is_array()) {
        throw DevServerError("a sample user's history in " + path.string() + " is not an array");
    }
    // The first bad entry throws, so no partial list is returned.
    for (const auto& entry : history) {
        if (!entry.is_object() || !entry.value("videoId", nlohmann::json()).is_string() ||
            !entry.value("position", nlohmann::json()).is_number()) {
            throw DevServerError("each watched video in " + path.string() +
                                 " needs a \"videoId\" and a \"position\" in seconds");
        }
        // "position" may be any JSON number, integers included, and is read as a double.
        positions.push_back({entry["videoId"].get<std::string>(), entry["position"].get<double>()});
    }
    return positions;
}

}  // namespace

std::map<std::string, std::vector<SampleWatchPosition>> SampleUsers::add(
    IdentityApi& identity, const std::filesystem::path& fixturesDirectory) {
    const auto path = fixturesDirectory / "users.json";
    const auto users = JsonText::parse(AtomicFile::read(path).value_or(""));
    // Whatever the parse returns, only an array passes this check.
    if (!users.is_array()) {
        throw DevServerError("the sample users in " + path.string() + " are not a JSON array");
    }
    std::map<std::string, std::vector<SampleWatchPosition>> histories;
    for (const auto& user : users) {
        const auto password = user.find("password");
        const auto profile = user.find("profile");
        if (password == user.end() || !password->is_string() || profile == user.end() ||
            !profile->is_object() || !profile->contains("email")) {
            throw DevServerError("a sample user in " + path.string() +
                                 " needs a password and a profile with an e-mail");
        }
        // A missing "pending" counts as false, so a registered account is the default.
        const std::string userId =
            user.value("pending", false)
                ? identity.addPendingAccount(password->get<std::string>(), *profile)
                : identity.addRegisteredAccount(password->get<std::string>(), *profile);
        // A missing "history" gives an empty list. History is read before "social" is checked, so
        // a bad social block throws after the account already exists.
        histories[userId] = watchPositions(user.value("history", nlohmann::json::array()), path);
        const auto social = user.find("social");
        if (social != user.end()) {
            if (!social->is_object() || !social->value("provider", json()).is_string() ||
                !social->value("providerUID", json()).is_string()) {
                throw DevServerError("a sample user's social identity in " + path.string() +
                                     " needs a provider and a providerUID");
            }
            // Both values were checked as strings above.
            identity.linkSocialIdentity(userId, (*social)["provider"], (*social)["providerUID"]);
        }
    }
    return histories;
}

}  // namespace lumora::devserver
