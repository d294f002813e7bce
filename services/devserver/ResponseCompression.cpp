/*
 * Gzips a finished response body when it is at least 1024 bytes, has no Content-Encoding yet, and
 * the request's Accept-Encoding admits gzip. acceptsGzip splits the header into codings and their
 * parameters, quality reads each q-value, and gzip runs zlib in a single pass into a buffer sized
 * by deflateBound. If compression fails, the body is sent unchanged.
 */
#include "services/devserver/ResponseCompression.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/foundation/TextPieces.h"

namespace lumora::devserver {

namespace {

// Smaller bodies take about as long to send as to compress.
constexpr std::size_t kSmallestCompressed = 1024;

bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// The q-value among one coding's parameters ("q=0.5"); 1 when absent, 0 when unreadable.
double quality(const std::vector<std::string_view>& parameters) {
    for (const auto parameter : parameters) {
        const auto pieces = TextPieces::split(TextPieces::trimmed(parameter), '=');
        // Only the first q parameter counts. "q=abc" or an empty "q=" reads as 0, which refuses
        // the coding.
        if (pieces.size() == 2 && equalsIgnoringCase(TextPieces::trimmed(pieces[0]), "q")) {
            const std::string value(TextPieces::trimmed(pieces[1]));
            char* end = nullptr;
            const double q = std::strtod(value.c_str(), &end);
            // strtod must consume the whole value: "0.5x" is 0, while "0.5" is 0.5.
            return !value.empty() && end == value.c_str() + value.size() ? q : 0;
        }
    }
    return 1;
}

// Whether an Accept-Encoding value admits gzip (by name or "*", with a q-value above 0).
bool acceptsGzip(std::string_view acceptEncoding) {
    std::optional<double> gzipQuality;
    std::optional<double> anyQuality;
    for (const auto coding : TextPieces::split(acceptEncoding, ',')) {
        auto parameters = TextPieces::split(coding, ';');
        const auto name = TextPieces::trimmed(parameters.front());
        parameters.erase(parameters.begin());
        if (equalsIgnoringCase(name, "gzip") || equalsIgnoringCase(name, "x-gzip")) {
            // A later gzip entry replaces an earlier one, so "gzip, gzip;q=0" refuses.
            gzipQuality = quality(parameters);
        } else if (name == "*") {
            anyQuality = quality(parameters);
        }
    }
    // An explicit gzip quality overrides "*". So "gzip;q=0, *" refuses, "*;q=0.5" alone accepts,
    // and a header naming neither refuses.
    return gzipQuality.value_or(anyQuality.value_or(0)) > 0;
}

std::optional<std::string> gzip(std::string_view text) {
    z_stream stream{};
    // 16 above the window bits asks for a gzip header and trailer.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return std::nullopt;
    }
    // deflateBound is the most a single Z_FINISH call can write for this input, so one deflate
    // call completes the stream.
    std::string compressed(deflateBound(&stream, text.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    const int result = deflate(&stream, Z_FINISH);
    // total_out is what was actually written; the string shrinks to that.
    compressed.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        return std::nullopt;
    }
    return compressed;
}

}  // namespace

void ResponseCompression::compress(const httplib::Request& request, httplib::Response& response) {
    // A body that is already encoded is left as it is.
    if (response.body.size() < kSmallestCompressed || response.has_header("Content-Encoding")) {
        return;
    }
    // Vary is set on every body large enough to compress, even when this client refuses gzip, so
    // caches keep the plain and gzipped forms apart.
    response.set_header("Vary", "Accept-Encoding");
    if (!acceptsGzip(request.get_header_value("Accept-Encoding"))) {
        return;
    }
    if (auto compressed = gzip(response.body)) {
        response.body = std::move(*compressed);
        response.set_header("Content-Encoding", "gzip");
    }
}

}  // namespace lumora::devserver
