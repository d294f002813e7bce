/*
 * Moves the screen-set plug-in from Empty through Loading to Shown or Failed, and on to Hidden on
 * close. Events reach the delegate at once through _fire, while failures arrive on a later
 * run-loop turn through _fail. Each service callback holds the plug-in weakly and does nothing
 * once it is gone or its state has moved on.
 */
#include "platform/identity/IdentityPlugin.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/identity/IdentityError.h"
#include "platform/identity/IdentityRequest.h"

namespace {

// Gives the first entry whose "screenSetID" matches, or null when the list is no array or has no
// match; the caller treats null as a missing set.
nlohmann::json screenSetWithID(const nlohmann::json& screenSets, const std::string& screenSetID) {
    if (screenSets.is_array()) {
        for (const auto& screenSet : screenSets) {
            const auto id = screenSet.find("screenSetID");
            if (id != screenSet.end() && *id == screenSetID) {
                return screenSet;
            }
        }
    }
    return nullptr;
}

// A missing key or a value that is no object gives an empty object, so the changes always hold
// both keys.
nlohmann::json dictionaryOf(const nlohmann::json& form, const char* key) {
    const auto found = form.find(key);
    return found != form.end() && found->is_object() ? *found : nlohmann::json::object();
}

}  // namespace

void IdentityPlugin::loadPlugin(const std::string& plugin, const nlohmann::json& parameters) {
    // Any state but Empty, even Failed or Hidden, refuses a second load, with a log line and no
    // failure report.
    if (state_ != State::Empty) {
        LOG_ERROR("The identity plug-in {} is loaded once only", plugin);
        return;
    }
    state_ = State::Loading;
    const auto screenSet = parameters.find("screenSet");
    if (plugin != kScreenSetPlugin) {
        _fail(IdentityError::make(IdentityErrorCodeInvalidRequestFormat,
                                  "The identity plug-in \"" + plugin + "\" is not known."));
        return;
    }
    if (screenSet == parameters.end() || !screenSet->is_string() ||
        screenSet->get<std::string>().empty()) {
        _fail(IdentityError::make(IdentityErrorCodeMissingRequiredParameter,
                                  "The screen set to load is missing."));
        return;
    }
    screenSetID_ = screenSet->get<std::string>();
    IdentityRequest::requestForMethod("accounts.getScreenSets", {{"screenSetIDs", screenSetID_}})
        .sendWithResponseHandler(
            [weakSelf = weak_from_this()](const std::shared_ptr<IdentityResponse>& response,
                                          const std::optional<NSError>& error) {
                auto self = weakSelf.lock();
                // A close() during loading sets Hidden, so a late answer is dropped here instead
                // of showing pages after their "hide".
                if (!self || self->state_ != State::Loading) {
                    return;
                }
                if (error) {
                    self->_fail(*error);
                    return;
                }
                self->screenSet_ = screenSetWithID((*response)["screenSets"], self->screenSetID_);
                if (self->screenSet_.is_null()) {
                    self->_fail(
                        IdentityError::make(IdentityErrorCodeGeneralServerError,
                                            "The identity service did not give the screen set \"" +
                                                self->screenSetID_ + "\"."));
                    return;
                }
                // Shown is set before "load" fires, so the delegate may call submit() from its
                // handler.
                self->state_ = State::Shown;
                self->_fire({{"eventName", "load"}, {"screenSetID", self->screenSetID_}});
            });
}

void IdentityPlugin::submit(const nlohmann::json& form) {
    // One save at a time: a call while the service is saving is only logged.
    if (state_ != State::Shown || submitting_) {
        LOG_ERROR("The identity plug-in has no form to submit");
        return;
    }
    submitting_ = true;
    // Only the form's profile and data go out, and the same object is sent in the "submit" event,
    // so the delegate sees exactly what is saved.
    const nlohmann::json changes = {{"profile", dictionaryOf(form, "profile")},
                                    {"data", dictionaryOf(form, "data")}};
    _fire({{"eventName", "submit"}, {"screenSetID", screenSetID_}, {"form", changes}});
    IdentityRequest::requestForMethod("accounts.setAccountInfo", changes)
        .sendWithResponseHandler(
            [weakSelf = weak_from_this()](const std::shared_ptr<IdentityResponse>&,
                                          const std::optional<NSError>& error) {
                auto self = weakSelf.lock();
                if (!self) {
                    return;
                }
                self->submitting_ = false;
                // A close() while saving silences the answer, keeping the rule that nothing
                // follows "hide".
                if (self->state_ != State::Shown) {
                    return;
                }
                if (error) {
                    self->_fire({{"eventName", "error"},
                                 {"screenSetID", self->screenSetID_},
                                 {"errorCode", error->code},
                                 {"errorMessage", error->localizedDescription()}});
                    return;
                }
                self->_fire({{"eventName", "afterSubmit"}, {"screenSetID", self->screenSetID_}});
                self->close();
            });
}

void IdentityPlugin::close() {
    // Empty, Failed or Hidden plug-ins ignore this, so "hide" fires at most once.
    if (state_ != State::Loading && state_ != State::Shown) {
        return;
    }
    state_ = State::Hidden;
    _fire({{"eventName", "hide"}, {"screenSetID", screenSetID_}});
}

void IdentityPlugin::_fail(const NSError& error) {
    state_ = State::Failed;
    // Reported on a later turn, as the pages would.
    RunLoop::main().post([weakSelf = weak_from_this(), error] {
        auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        if (auto delegate = self->delegate_.lock()) {
            delegate->pluginDidFailWithError(*self, error);
        }
    });
}

void IdentityPlugin::_fire(const nlohmann::json& event) {
    if (auto delegate = delegate_.lock()) {
        delegate->pluginDidFireEvent(*this, event);
    }
}
