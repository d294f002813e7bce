/*
 * Counts recorded requests per path and in total, counts new connections, and keeps the latest
 * kKeptRequests requests in order. Every reader and reset takes the same mutex, so each answer
 * reflects one moment.
 */
#include "services/devserver/RequestLog.h"

#include <algorithm>

namespace lumora::devserver {

void RequestLog::record(RecordedRequest request, bool newConnection) {
    std::scoped_lock lock(mutex_);
    ++countByPath_[request.path];
    ++total_;
    if (newConnection) {
        ++connections_;
    }
    recent_.push_back(std::move(request));
    // Each push adds one request, so dropping one from the front holds the size at 1000. The
    // counters keep growing past that.
    if (recent_.size() > kKeptRequests) {
        recent_.pop_front();
    }
}

int RequestLog::count(const std::string& path) const {
    std::scoped_lock lock(mutex_);
    const auto found = countByPath_.find(path);
    return found == countByPath_.end() ? 0 : found->second;
}

int RequestLog::total() const {
    std::scoped_lock lock(mutex_);
    return total_;
}

int RequestLog::connections() const {
    std::scoped_lock lock(mutex_);
    return connections_;
}

std::optional<RecordedRequest> RequestLog::last(const std::string& path) const {
    std::scoped_lock lock(mutex_);
    // Searches newest first, so a path seen several times yields its latest request. A path pushed
    // out of recent_ yields nothing, though count still includes it.
    const auto found =
        std::find_if(recent_.rbegin(), recent_.rend(),
                     [&](const RecordedRequest& request) { return request.path == path; });
    if (found == recent_.rend()) {
        return std::nullopt;
    }
    return *found;
}

std::vector<RecordedRequest> RequestLog::recent() const {
    std::scoped_lock lock(mutex_);
    return {recent_.begin(), recent_.end()};
}

void RequestLog::reset() {
    std::scoped_lock lock(mutex_);
    countByPath_.clear();
    recent_.clear();
    total_ = 0;
    connections_ = 0;
}

}  // namespace lumora::devserver
