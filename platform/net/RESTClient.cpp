/*
 * Sends JSON requests relative to a base URL and turns successful responses into models chosen by
 * the path of the response's URL. The constructor makes the base a directory and splits each
 * resource pattern into path components. request resolves the path, serializes the request and
 * sends it through the shared HTTP client. On the response it parses the body and matches the
 * final URL against the patterns. The pattern list is held through a shared pointer, so the
 * continuation keeps it alive after the client is gone.
 */
#include "platform/net/RESTClient.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/foundation/PercentEncoding.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NSURLError.h"

namespace {

// An absolute URL's text cut into what comes before its path, its path as written (still
// percent-encoded) and what follows it (query and fragment).
struct URLText {
    std::string_view origin;
    std::string_view path;
    std::string_view rest;
};

URLText splitURLText(std::string_view text) {
    const std::size_t restStart = std::min(text.find_first_of("?#"), text.size());
    const std::size_t authority = text.find("://");
    std::size_t pathStart = 0;
    if (authority != std::string_view::npos && authority < restStart) {
        pathStart = std::min(text.find('/', authority + 3), restStart);
    }
    return {text.substr(0, pathStart), text.substr(pathStart, restStart - pathStart),
            text.substr(restStart)};
}

std::vector<std::string> splitPath(std::string_view path) {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // Each slash ends a component, so "a//b/" gives "a", "", "b", "", and an empty path gives
        // one empty component.
        components.emplace_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) {
            return components;
        }
        start = slash + 1;
    }
}

NSURL withDirectoryPath(const NSURL& url) {
    const URLText parts = splitURLText(url.absoluteString());
    if (parts.path.ends_with('/')) {
        return url;
    }
    const std::string text =
        std::string(parts.origin) + std::string(parts.path) + "/" + std::string(parts.rest);
    return NSURL::URLWithString(text).value_or(url);
}

}  // namespace

RESTClient::RESTClient(const NSURL& baseURL, ModelClassesByResourcePath modelClassesByResourcePath)
    : baseURL_(withDirectoryPath(baseURL)) {
    std::vector<Pattern> patterns;
    for (const auto& [path, modelClass] : modelClassesByResourcePath) {
        patterns.push_back({splitPath(path), modelClass});
    }
    patterns_ = std::make_shared<const std::vector<Pattern>>(std::move(patterns));
}

Promise<RESTClientResponse> RESTClient::request(const std::string& method, const std::string& path,
                                                const nlohmann::json& parameters) const {
    const auto url = NSURL::URLWithString(path, baseURL_);
    if (!url) {
        // The path is not valid relative to the base, so the promise is rejected before anything
        // is sent.
        return Promise<RESTClientResponse>::rejected(
            makeNSURLError(NSURLErrorBadURL, path, "the resource path does not make a URL"));
    }
    auto made = requestSerializer_.requestWithMethod(method, *url, parameters);
    if (const auto* error = std::get_if<NSError>(&made)) {
        return Promise<RESTClientResponse>::rejected(*error);
    }
    return HTTPClient::shared()
        .send(std::get<HTTPRequest>(made))
        .then([baseURL = baseURL_, patterns = patterns_,
               serializer = responseSerializer_](const HTTPResponse& response) {
            auto parsed = serializer.responseDocumentForResponse(response);
            if (const auto* error = std::get_if<NSError>(&parsed)) {
                return Promise<RESTClientResponse>::rejected(*error);
            }
            const auto& document = std::get<std::unique_ptr<JSONDocument>>(parsed);
            std::shared_ptr<JSONModel> result;
            if (const auto modelClass = _modelClassForURL(baseURL, *patterns, response.URL)) {
                // Without a matching pattern the result holds no model, and the promise still
                // fulfils.
                result = (*modelClass)(document->root()).model();
            }
            // The response passed on carries only the URL, status and headers, without the body,
            // which the document has already parsed.
            HTTPResponse head(response.URL, response.statusCode);
            head.headers = response.headers;
            return Promise<RESTClientResponse>::fulfilled(
                RESTClientResponse(std::move(result), std::move(head)));
        });
}

std::optional<RESTClient::ModelClass> RESTClient::modelClassForURL(const NSURL& url) const {
    return _modelClassForURL(baseURL_, *patterns_, url);
}

std::optional<RESTClient::ModelClass> RESTClient::_modelClassForURL(
    const NSURL& baseURL, const std::vector<Pattern>& patterns, const NSURL& url) {
    const std::string_view basePath = splitURLText(baseURL.absoluteString()).path;
    const std::string_view path = splitURLText(url.absoluteString()).path;
    // A response under another base path matches no pattern. starts_with compares text, so base
    // "/api/" with response "/api/users/7" leaves "users/7".
    if (!path.starts_with(basePath)) {
        return std::nullopt;
    }
    std::vector<std::string> components = splitPath(path.substr(basePath.size()));
    for (auto& component : components) {
        // Components are decoded one at a time after splitting, so an encoded "%2F" stays inside
        // its component. A component that does not decode is kept as written.
        if (auto decoded = stringByRemovingPercentEncoding(component)) {
            component = std::move(*decoded);
        }
    }

    const auto matches = [&components](const Pattern& pattern) {
        if (pattern.components.size() != components.size()) {
            return false;
        }
        for (std::size_t index = 0; index < components.size(); ++index) {
            if (pattern.components[index] != "*" &&
                pattern.components[index] != components[index]) {
                return false;
            }
        }
        return true;
    };
    // Both patterns match, so they differ only where one has "*"; the literal one is closer.
    const auto closer = [](const Pattern& candidate, const Pattern& best) {
        for (std::size_t index = 0; index < candidate.components.size(); ++index) {
            const bool candidateWild = candidate.components[index] == "*";
            const bool bestWild = best.components[index] == "*";
            if (candidateWild != bestWild) {
                return bestWild;
            }
        }
        return false;
    };

    const Pattern* best = nullptr;
    for (const auto& pattern : patterns) {
        if (matches(pattern) && (!best || closer(pattern, *best))) {
            best = &pattern;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return best->modelClass;
}
