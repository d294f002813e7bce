#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/identity/IdentityPluginDelegate.h"

// A plug-in hosted by the identity service: a screen set, the service's own pages for the
// signed-in account (the profile editor, "qv-ProfileUpdate"), which the library's plug-in view
// shows. The stand-in doesn't draw the pages: the host or a test acts as the user on them with
// submit() and close(), and the plug-in reports to its delegate the events the pages would.
//
// Events: "load" once the screen set has come from the service; "submit" and then, when the
// service has saved the form, "afterSubmit" and "hide" (or "error", with the service's
// "errorCode" and "errorMessage", leaving the pages shown); "hide" when the user closes them.
// Nothing is reported once the plug-in is gone, or after its "hide".
class IdentityPlugin : public std::enable_shared_from_this<IdentityPlugin> {
  public:
    static constexpr const char* kScreenSetPlugin = "accounts.screenSet";

    enum class State { Empty, Loading, Shown, Failed, Hidden };

    static std::shared_ptr<IdentityPlugin> make() {
        return std::shared_ptr<IdentityPlugin>(new IdentityPlugin());
    }

    // Held weakly.
    void setDelegate(std::weak_ptr<IdentityPluginDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    State state() const { return state_; }
    // The screen set's definition as the service gave it; null until it has loaded.
    const nlohmann::json& screenSet() const { return screenSet_; }

    // Loads `plugin` (only kScreenSetPlugin is known) with its parameters ({"screenSet": id});
    // a plug-in loads once. An unknown plug-in, a missing screen set or the service's refusal
    // reaches the delegate as a failure.
    void loadPlugin(const std::string& plugin, const nlohmann::json& parameters);
    // The user saves the shown form: its "profile" and "data" dictionaries are saved to the
    // signed-in account.
    void submit(const nlohmann::json& form);
    // The user closes the pages, whether or not they have loaded.
    void close();

  private:
    IdentityPlugin() = default;
    void _fail(const NSError& error);
    void _fire(const nlohmann::json& event);

    std::weak_ptr<IdentityPluginDelegate> delegate_;
    State state_ = State::Empty;
    std::string screenSetID_;
    nlohmann::json screenSet_;
    bool submitting_ = false;
};
