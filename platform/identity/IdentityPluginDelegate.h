#pragma once

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"

class IdentityPlugin;

// Told by a hosted plug-in, on the main run loop, what its pages do.
class IdentityPluginDelegate {
  public:
    virtual ~IdentityPluginDelegate() = default;
    // `event` holds at least "eventName": "load", "submit", "afterSubmit", "error" or "hide".
    virtual void pluginDidFireEvent(IdentityPlugin& plugin, const nlohmann::json& event) = 0;
    // The plug-in could not be loaded.
    virtual void pluginDidFailWithError(IdentityPlugin& plugin, const NSError& error) = 0;
};
