#pragma once

#include <nlohmann/json.hpp>

// Told by the identity library, on the main run loop, when its session changes. `user` is the
// account object of the answer ("UID", "profile", "data", ...).
class IdentitySessionDelegate {
  public:
    virtual ~IdentitySessionDelegate() = default;
    // A call or a social sign-in gave a new session.
    virtual void userDidLogin(const nlohmann::json& user) = 0;
    // The library's logout ended the session.
    virtual void userDidLogout() = 0;
    // The signed-in account's information was changed through the library.
    virtual void userInfoDidChange(const nlohmann::json& user) = 0;
};
