/*
 * Sends screen and track events through the shared pipeline, which is built lazily and records
 * before it is set up. setupWithConfiguration passes the write key, the endpoint and the
 * destination names to _setUp. screen and track turn their properties into an object with
 * _propertiesObject and drop the event when it gives no value. Each remaining event goes through
 * _sendLogged, which can log it before handing it to _send.
 */
#include "platform/analytics/EventPipeline.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SharedInstance.h"

std::shared_ptr<EventPipeline> EventPipeline::sharedPipeline() {
    // Made first, so that the run loop outlives the pipeline's timer at exit.
    RunLoop::main();
    return SharedInstance<EventPipeline>::get(
        [] { return std::shared_ptr<EventPipeline>(new EventPipeline()); });
}

void EventPipeline::setupWithConfiguration(const EventPipelineConfiguration& configuration) {
    // This sets up the same instance that screen and track use, so events recorded before set-up
    // belong to it too.
    sharedPipeline()->_setUp(configuration.writeKey, configuration.endpoint,
                             {{"destinations", configuration.destinationNames()}});
}

void EventPipeline::resetSharedPipeline() {
    SharedInstance<EventPipeline>::reset();
}

void EventPipeline::screen(const std::string& name, const nlohmann::json& properties) {
    // When _propertiesObject gives no value, nothing is sent.
    if (auto object = _propertiesObject(properties, "screen")) {
        _sendLogged({{"type", "screen"}, {"name", name}, {"properties", std::move(*object)}});
    }
}

void EventPipeline::track(const std::string& event, const nlohmann::json& properties) {
    if (auto object = _propertiesObject(properties, "track")) {
        _sendLogged({{"type", "track"}, {"event", event}, {"properties", std::move(*object)}});
    }
}

void EventPipeline::_sendLogged(nlohmann::json event) {
    if (debugLogging_) {
        // Indent -1 prints the event on one line; the replace handler writes invalid UTF-8 as
        // U+FFFD instead of throwing.
        LOG_DEBUG("{}: {}", _name(),
                  event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    _send(std::move(event));
}
