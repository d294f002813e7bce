#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsUploader.h"
#include "platform/foundation/NSURL.h"

// What the three analytics clients share. Every event a client is asked to send is recorded in
// order (tests read the record) and stamped with "time", the Clock's seconds since 1970. A client
// is set up once, with its key and, optionally, the https endpoint of a collector: only then are
// its events queued and posted in batches. The key is never logged, recorded or shown.
// Main run loop only.
class AnalyticsClient {
  public:
    // The record keeps the latest events only, so that a long session can't exhaust memory.
    static constexpr std::size_t recordLimit = 10'000;

    virtual ~AnalyticsClient() = default;
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // The events asked to send, oldest first.
    std::vector<nlohmann::json> recorded() const;
    // Posts the queued events now (nothing happens without an endpoint).
    void flush();
    // Events waiting to be posted or on their way.
    std::size_t pendingCount() const;
    bool isSetUp() const { return setUp_; }

  protected:
    explicit AnalyticsClient(std::string name) : name_(std::move(name)) {}

    const std::string& _name() const { return name_; }
    // Answers false, logging why, when the client was set up before.
    bool _setUp(const std::string& key, const std::optional<NSURL>& endpoint,
                nlohmann::json envelope = nlohmann::json::object(),
                AnalyticsUploader::AnswerHandler answerHandler = {});
    void _send(nlohmann::json event);
    // `properties` as an object (null counts as empty). Anything else is logged as an error
    // naming `call`, and gives no value: the caller then drops the event.
    std::optional<nlohmann::json> _propertiesObject(const nlohmann::json& properties,
                                                    std::string_view call) const;

    // State a client keeps across launches, as a JSON object in a file of its own under the data
    // folder's "analytics" folder.
    static nlohmann::json _readState(const std::string& fileName);
    static void _writeState(const std::string& fileName, const nlohmann::json& state);

  private:
    std::string name_;
    bool setUp_ = false;
    std::deque<nlohmann::json> recorded_;
    std::shared_ptr<AnalyticsUploader> uploader_;
};
