#pragma once

#include <nlohmann/json.hpp>

#include "platform/foundation/NSError.h"

class IdentityPluginView;

// Told by a plug-in view, on the main run loop, what its pages do.
class IdentityPluginViewDelegate {
  public:
    virtual ~IdentityPluginViewDelegate() = default;
    // `event` holds at least "eventName" (see IdentityPlugin).
    virtual void pluginViewDidFireEvent(IdentityPluginView& pluginView,
                                        const nlohmann::json& event) = 0;
    virtual void pluginViewDidFailWithError(IdentityPluginView& pluginView,
                                            const NSError& error) = 0;
};
