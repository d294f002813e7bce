#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSURL.h"
#include "platform/json/JSONAdapter.h"
#include "platform/net/JSONRequestSerializer.h"
#include "platform/net/JSONResponseSerializer.h"
#include "platform/net/RESTClientResponse.h"
#include "platform/promise/Promise.h"

// A JSON API under one base URL, over the shared HTTP client. Resource paths are relative to the
// base URL; the root model of a response is chosen by a table from path patterns to model
// classes and mapped from the body. Every promise settles on the main run loop.
class RESTClient {
  public:
    using ModelClass = JSONAdapter::ModelClass;
    // Patterns are paths below the base URL's path ("show/*"). A "*" component stands for any one
    // path component, and a pattern matches only paths with as many components. Where two
    // patterns match, the one with a literal component where the other has "*" first wins.
    using ModelClassesByResourcePath = std::map<std::string, ModelClass>;

    // `baseURL` is absolute; a path that does not end in "/" gets one, so that resource paths
    // resolve below it.
    RESTClient(const NSURL& baseURL, ModelClassesByResourcePath modelClassesByResourcePath);

    const NSURL& baseURL() const { return baseURL_; }
    JSONRequestSerializer& requestSerializer() { return requestSerializer_; }

    // Sends `method` to `path`; parameters are null for none. A response the response serializer
    // refuses, a path that does not make a URL and parameters the request serializer cannot write
    // reject with their errors; so do transport failures, as the HTTP client reports them.
    Promise<RESTClientResponse> request(const std::string& method, const std::string& path,
                                        const nlohmann::json& parameters) const;

    // The model class for a response from `url`, by the path table. The path is compared below
    // the base URL's path, component by component, each component percent-decoded on its own,
    // so that an escaped "/" stays inside its component.
    std::optional<ModelClass> modelClassForURL(const NSURL& url) const;

  private:
    struct Pattern {
        std::vector<std::string> components;
        ModelClass modelClass;
    };

    NSURL baseURL_;
    JSONRequestSerializer requestSerializer_;
    JSONResponseSerializer responseSerializer_;
    // Shared with the continuations of requests in flight.
    std::shared_ptr<const std::vector<Pattern>> patterns_;

    static std::optional<ModelClass> _modelClassForURL(const NSURL& baseURL,
                                                       const std::vector<Pattern>& patterns,
                                                       const NSURL& url);
};
