/*
 * Wraps one shared HTTPClient data task so that at most one of the two callbacks runs. A flag
 * shared by the success handler, the error handler and the returned Cancellation decides which of
 * them acts, and only the first to clear it does.
 */
#include "platform/media/MediaFetch.h"

#include <memory>

#include <fmt/format.h>

#include "platform/media/AVError.h"
#include "platform/net/HTTPClient.h"

Cancellation MediaFetch::get(const NSURL& url, std::function<void(const std::string&)> loaded,
                             std::function<void(const NSError&)> failed) {
    // Cleared by whichever comes first: response, error or cancellation. Everything later sees
    // false and returns.
    auto live = std::make_shared<bool>(true);
    auto task = HTTPClient::shared().dataTask(HTTPRequest(url));
    task.promise()
        .then([live, url, loaded, failed](const HTTPResponse& response) {
            if (!*live) {
                return;
            }
            *live = false;
            // Example: a 404 reaches failed with user info statusCode 404; 200 to 299 hand the
            // body to loaded.
            if (response.statusCode < 200 || response.statusCode > 299) {
                failed(AVErrorMake(
                    AVErrorContentIsUnavailable,
                    fmt::format("{} answered HTTP {}", url.absoluteString(), response.statusCode),
                    {{"statusCode", response.statusCode}}));
                return;
            }
            loaded(response.body);
        })
        .catchError([live, url, failed](const NSError& error) {
            if (!*live) {
                return;
            }
            *live = false;
            failed(AVErrorMake(AVErrorContentIsUnavailable,
                               fmt::format("{} could not be loaded: {}", url.absoluteString(),
                                           error.localizedDescription()),
                               {{"domain", error.domain}, {"code", error.code}}));
        });
    // Cancelling after a callback ran does nothing. Cancelling before it clears the flag first, so
    // the rejection that task.cancel() causes is ignored by catchError.
    return Cancellation([live, task] {
        if (*live) {
            *live = false;
            task.cancel();
        }
    });
}
