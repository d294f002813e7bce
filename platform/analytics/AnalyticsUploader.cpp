/*
 * Moves events from queue_ into sending_, one batch of at most batchSize at a time, and posts that
 * batch. Only one batch is ever on its way, because _post runs only once sending_ is empty. The
 * outcome decides the batch's fate: _accepted clears it and posts the next batch, _refused drops
 * it and posts the next, and _failed puts it back at the front of the queue to wait for the flush
 * timer. _dropOverflow trims the oldest queued events whenever pendingCount passes queueLimit, and
 * _scheduleFlush keeps at most one timer armed.
 */
#include "platform/analytics/AnalyticsUploader.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/foundation/Clock.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/HTTPHeaders.h"

namespace {

bool mayAnswerDifferentlyLater(long statusCode) {
    // 408 and 429 are the only 4xx statuses retried: a timed-out or rate-limited request may
    // succeed later, while other 4xx answers would be refused again.
    return statusCode >= 500 || statusCode == 408 || statusCode == 429;
}

const char* problemWith(const AnalyticsUploadSettings& settings) {
    if (settings.endpoint.scheme() != "https") {
        return "the endpoint is not an https URL";
    }
    // The key travels in a header, so a key that is not a valid field value is refused here
    // instead of failing at every post.
    if (settings.key.empty() || !HTTPHeaders::isValidFieldValue(settings.key)) {
        return "the key is empty or holds a line break";
    }
    // isfinite is needed because NaN compares false with 0 and would pass the <= 0 test; infinity
    // would mean no timed flush ever happens.
    if (settings.batchSize == 0 || settings.queueLimit == 0 ||
        !std::isfinite(settings.flushDelay) || settings.flushDelay <= 0) {
        return "the batch size, queue limit and flush delay must be positive";
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<AnalyticsUploader> AnalyticsUploader::make(AnalyticsUploadSettings settings) {
    if (const char* problem = problemWith(settings)) {
        LOG_ERROR("{}: events are not sent: {}", settings.clientName, problem);
        return nullptr;
    }
    return std::shared_ptr<AnalyticsUploader>(new AnalyticsUploader(std::move(settings)));
}

AnalyticsUploader::AnalyticsUploader(AnalyticsUploadSettings settings)
    : settings_(std::move(settings)) {}

void AnalyticsUploader::enqueue(nlohmann::json event) {
    queue_.push_back(std::move(event));
    // The trim runs after the push, so the newest event stays and the oldest queued one goes.
    _dropOverflow();
    if (queue_.size() >= settings_.batchSize) {
        // When a batch is already on its way, flush posts nothing, and the full queue waits for
        // that batch's outcome.
        flush();
    } else {
        _scheduleFlush();
    }
}

void AnalyticsUploader::flush() {
    flushTimer_.cancel();
    // A batch on its way carries on with the rest of the queue once it is accepted.
    if (sending_.empty() && !queue_.empty()) {
        _post();
    }
}

void AnalyticsUploader::_post() {
    // For example, with batchSize 20 and 45 events queued, this post takes 20, and the remaining
    // 25 go out as 20 and then 5, each after the batch before it is accepted.
    const auto count = static_cast<std::ptrdiff_t>(std::min(settings_.batchSize, queue_.size()));
    sending_.assign(std::make_move_iterator(queue_.begin()),
                    std::make_move_iterator(queue_.begin() + count));
    queue_.erase(queue_.begin(), queue_.begin() + count);

    // The envelope is copied, so every batch starts from the same fields; "batch" and "sentAt"
    // overwrite envelope fields of the same name.
    auto body = settings_.envelope;
    body["batch"] = sending_;
    body["sentAt"] = Clock::current().now();
    HTTPRequest request(settings_.endpoint, "POST");
    request.headers.setValue("application/json", "Content-Type");
    request.headers.setValue("Bearer " + settings_.key, "Authorization");
    // Text the app was given may hold bytes that are not UTF-8; they must not stop the batch.
    request.HTTPBody = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    // The callbacks hold the uploader weakly, so the request never keeps it alive, and a destroyed
    // uploader's answers are ignored.
    const std::weak_ptr<AnalyticsUploader> weak = weak_from_this();
    HTTPClient::shared()
        .send(request)
        .then([weak](const HTTPResponse& response) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (response.statusCode >= 200 && response.statusCode < 300) {
                self->_accepted(response.body);
            } else if (mayAnswerDifferentlyLater(response.statusCode)) {
                self->_failed(fmt::format("status {}", response.statusCode));
            } else {
                self->_refused(response.statusCode);
            }
        })
        .catchError([weak](const NSError& error) {
            if (const auto self = weak.lock()) {
                self->_failed(error.localizedDescription());
            }
        });
}

void AnalyticsUploader::_accepted(const std::string& answerBody) {
    sending_.clear();
    if (answerHandler_) {
        // Only an object answer reaches the handler; an empty or non-object body is ignored, and
        // the batch still counts as accepted.
        const auto answer = JsonText::parse(answerBody);
        if (answer.is_object()) {
            answerHandler_(answer);
        }
    }
    if (!queue_.empty()) {
        _post();
    }
}

void AnalyticsUploader::_failed(const std::string& reason) {
    LOG_WARNING("{}: posting {} events failed ({}); they wait for the next flush",
                settings_.clientName, sending_.size(), reason);
    // Going back to the front keeps the events in order, so the retry posts the same oldest events
    // first.
    queue_.insert(queue_.begin(), std::make_move_iterator(sending_.begin()),
                  std::make_move_iterator(sending_.end()));
    sending_.clear();
    // Once back in queue_, the batch's events can be dropped as overflow; they could not be
    // dropped while they were in flight.
    _dropOverflow();
    // There is no immediate retry: the batch waits for the timer, for flush, or for enqueue to
    // fill a batch.
    _scheduleFlush();
}

void AnalyticsUploader::_refused(long statusCode) {
    LOG_ERROR("{}: the collector refused {} events with status {}; they are dropped",
              settings_.clientName, sending_.size(), statusCode);
    sending_.clear();
    // A refused batch does not hold back the rest; only its own events are lost.
    if (!queue_.empty()) {
        _post();
    }
}

void AnalyticsUploader::_dropOverflow() {
    std::size_t dropped = 0;
    // pendingCount includes sending_, but only queue_ is trimmed: with a limit of 1000 and 20
    // events in flight, 980 may wait. The emptiness test ends the loop when the batch in flight
    // alone exceeds the limit.
    while (pendingCount() > settings_.queueLimit && !queue_.empty()) {
        queue_.pop_front();
        ++dropped;
    }
    if (dropped > 0) {
        LOG_WARNING("{}: the queue is full; dropped the {} oldest events", settings_.clientName,
                    dropped);
    }
}

void AnalyticsUploader::_scheduleFlush() {
    // A timer that is already armed is left alone, so later events do not push back the deadline
    // set by the first waiting event.
    if (flushTimer_.isActive() || queue_.empty()) {
        return;
    }
    const std::weak_ptr<AnalyticsUploader> weak = weak_from_this();
    flushTimer_ = RunLoop::main().performAfterDelay(settings_.flushDelay, [weak] {
        if (const auto self = weak.lock()) {
            // The handle is cleared before flush, so it no longer refers to the timer that is
            // firing and a later _scheduleFlush can arm a new one.
            self->flushTimer_ = {};
            self->flush();
        }
    });
}
