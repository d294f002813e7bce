#pragma once

#include "platform/foundation/NSURL.h"

// A request for a URL, as a web view is asked to load it.
struct NSURLRequest {
    NSURL URL;

    static NSURLRequest requestWithURL(NSURL url) { return {std::move(url)}; }
};
