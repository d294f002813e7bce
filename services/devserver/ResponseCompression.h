#pragma once

#include <httplib.h>

namespace lumora::devserver {

// The devserver compresses what it makes itself, with gzip: httplib would pick Brotli for any
// client that accepts it, and its Brotli is tens of times slower than gzip for a dashboard.
namespace ResponseCompression {
// Gzips the response's body in place when it is worth it and the request accepts gzip (by name
// or "*", with a q-value above 0).
void compress(const httplib::Request& request, httplib::Response& response);
}  // namespace ResponseCompression

}  // namespace lumora::devserver
