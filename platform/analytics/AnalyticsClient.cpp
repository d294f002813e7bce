/*
 * Holds what every analytics client shares: a bounded in-memory record of sent events, an optional
 * uploader built once at set-up, and JSON state files in a private analytics folder. _send stamps
 * the time, appends the event to the record and hands it to the uploader when there is one.
 * Without an endpoint, or when AnalyticsUploader::make refuses the settings, the client still
 * counts as set up and only records.
 */
#include "platform/analytics/AnalyticsClient.h"

#include <filesystem>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/JsonFile.h"
#include "platform/foundation/Log.h"

namespace {

// 0600: only the owning user may read or write the state files.
constexpr mode_t kStateFileMode = 0600;

std::filesystem::path stateFolder() {
    return DataFolder::root() / "analytics";
}

}  // namespace

std::vector<nlohmann::json> AnalyticsClient::recorded() const {
    return {recorded_.begin(), recorded_.end()};
}

void AnalyticsClient::flush() {
    if (uploader_) {
        uploader_->flush();
    }
}

std::size_t AnalyticsClient::pendingCount() const {
    return uploader_ ? uploader_->pendingCount() : 0;
}

bool AnalyticsClient::_setUp(const std::string& key, const std::optional<NSURL>& endpoint,
                             nlohmann::json envelope,
                             AnalyticsUploader::AnswerHandler answerHandler) {
    // A second call is refused even when the first had no endpoint or was refused, so an uploader
    // can't be added later.
    if (setUp_) {
        LOG_ERROR("{}: already set up; the new settings are ignored", name_);
        return false;
    }
    setUp_ = true;
    if (endpoint) {
        uploader_ = AnalyticsUploader::make({.clientName = name_,
                                             .endpoint = *endpoint,
                                             .key = key,
                                             .envelope = std::move(envelope)});
        if (uploader_) {
            uploader_->setAnswerHandler(std::move(answerHandler));
        }
    }
    return true;
}

void AnalyticsClient::_send(nlohmann::json event) {
    event["time"] = Clock::current().now();
    // The record takes a copy before the event moves on to the uploader, so the record fills
    // whether or not there is an uploader.
    recorded_.push_back(event);
    // Popping after the push keeps exactly recordLimit events: the 10,001st event evicts the
    // first.
    if (recorded_.size() > recordLimit) {
        recorded_.pop_front();
    }
    if (uploader_) {
        uploader_->enqueue(std::move(event));
    }
}

std::optional<nlohmann::json> AnalyticsClient::_propertiesObject(const nlohmann::json& properties,
                                                                 std::string_view call) const {
    // Null means no properties, so a call made without them still sends an event, with an empty
    // object.
    if (properties.is_null()) {
        return nlohmann::json::object();
    }
    if (properties.is_object()) {
        return properties;
    }
    LOG_ERROR("{}: {} needs an object of properties, not {}; the event is dropped", name_, call,
              properties.type_name());
    return std::nullopt;
}

nlohmann::json AnalyticsClient::_readState(const std::string& fileName) {
    return JsonFile::readObject(stateFolder() / fileName);
}

void AnalyticsClient::_writeState(const std::string& fileName, const nlohmann::json& state) {
    // The folder is made before each write. Either failure is only logged and never retried, and
    // the caller keeps its state in memory.
    if (!DataFolder::makePrivateFolder(stateFolder()) ||
        !JsonFile::writeObject(stateFolder() / fileName, state, kStateFileMode)) {
        LOG_ERROR("{} could not be written; it is kept for this launch only",
                  (stateFolder() / fileName).string());
    }
}
