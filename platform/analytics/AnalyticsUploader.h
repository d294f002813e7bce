#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSURL.h"
#include "platform/foundation/RunLoop.h"

// Where and how an analytics client posts its events.
struct AnalyticsUploadSettings {
    // Names the client in log messages.
    std::string clientName;
    // An https URL; the collector answers a JSON object.
    NSURL endpoint;
    // Secret: sent only in the Authorization header, never logged.
    std::string key;
    // Fields added to every posted body beside "batch".
    nlohmann::json envelope = nlohmann::json::object();
    std::size_t batchSize = 20;
    // Beyond this many waiting events the oldest are dropped.
    std::size_t queueLimit = 1000;
    // Seconds a queued event waits for a batch to fill before it is posted anyway.
    double flushDelay = 10;
};

// Queues a client's events and posts them in batches, {"batch": [...]} with the envelope's fields,
// through the shared HTTP client. A batch goes out when the queue holds `batchSize` events, on
// flush(), or `flushDelay` seconds after the first event that did neither. A batch that gets no
// answer, or an answer the collector may give differently later (5xx, 408, 429), goes back to the
// front of the queue and is posted again after the delay; one the collector refuses for good
// (another 4xx) is dropped and logged. After a batch is accepted the rest of the queue follows.
// Runs on the main run loop; an uploader that is destroyed never hears of its posts.
class AnalyticsUploader : public std::enable_shared_from_this<AnalyticsUploader> {
  public:
    using AnswerHandler = std::function<void(const nlohmann::json& answer)>;

    // No uploader, and an error logged, when the endpoint is not https, a size is zero, or the key
    // can't travel in a header.
    static std::shared_ptr<AnalyticsUploader> make(AnalyticsUploadSettings settings);
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    void enqueue(nlohmann::json event);
    void flush();
    // Called with the collector's answer to each accepted batch.
    void setAnswerHandler(AnswerHandler handler) { answerHandler_ = std::move(handler); }

    // Events queued or being posted.
    std::size_t pendingCount() const { return queue_.size() + sending_.size(); }

  private:
    explicit AnalyticsUploader(AnalyticsUploadSettings settings);
    void _post();
    void _accepted(const std::string& answerBody);
    void _failed(const std::string& reason);
    void _refused(long statusCode);
    void _dropOverflow();
    void _scheduleFlush();

    AnalyticsUploadSettings settings_;
    std::deque<nlohmann::json> queue_;
    std::vector<nlohmann::json> sending_;
    Cancellation flushTimer_;
    AnswerHandler answerHandler_;
};
