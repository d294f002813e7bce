/*
 * Keeps two parallel lists that each session callback appends to. calls holds the callback's name
 * and users holds the JSON it received, with null for a logout. Index i of both lists describes
 * the same callback.
 */
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/identity/IdentitySessionDelegate.h"

namespace lumora::test {

// Records the library's session callbacks in order: "login", "logout", "infoChanged".
class RecordingSessionDelegate : public IdentitySessionDelegate {
  public:
    void userDidLogin(const nlohmann::json& user) override { record("login", user); }
    void userDidLogout() override { record("logout", nullptr); }
    void userInfoDidChange(const nlohmann::json& user) override { record("infoChanged", user); }

    std::vector<std::string> calls;
    std::vector<nlohmann::json> users;

  private:
    void record(const char* call, const nlohmann::json& user) {
        calls.emplace_back(call);
        users.push_back(user);
    }
};

}  // namespace lumora::test
