#include "services/devserver/SampleUsers.h"

#include <fstream>

#include "services/devserver/DevServerError.h"

namespace lumora::devserver {

using nlohmann::json;

void SampleUsers::add(IdentityApi& identity, const std::filesystem::path& fixturesDirectory) {
    const auto path = fixturesDirectory / "users.json";
    std::ifstream file(path);
    const auto users = nlohmann::json::parse(file, nullptr, false);
    if (!users.is_array()) {
        throw DevServerError("the sample users in " + path.string() + " are not a JSON array");
    }
    for (const auto& user : users) {
        const auto password = user.find("password");
        const auto profile = user.find("profile");
        if (password == user.end() || !password->is_string() || profile == user.end() ||
            !profile->is_object() || !profile->contains("email")) {
            throw DevServerError("a sample user in " + path.string() +
                                 " needs a password and a profile with an e-mail");
        }
        const auto userId = identity.addRegisteredAccount(password->get<std::string>(), *profile);
        const auto social = user.find("social");
        if (social != user.end()) {
            if (!social->is_object() || !social->value("provider", json()).is_string() ||
                !social->value("providerUID", json()).is_string()) {
                throw DevServerError("a sample user's social identity in " + path.string() +
                                     " needs a provider and a providerUID");
            }
            identity.linkSocialIdentity(userId, (*social)["provider"], (*social)["providerUID"]);
        }
    }
}

}  // namespace lumora::devserver
