#pragma once

#include <cstddef>
#include <cstdint>

// Fuzz entry points, shared by the libFuzzer programs and the corpus replay test. Each answers
// 0 and aborts when the code under test breaks one of its promises (a failure without an error,
// an error of the wrong domain); crashes and escaping exceptions show for themselves.
namespace lumora::fuzz {

// The bytes as a content-service body, mapped to every root model the client knows, parsed in
// bulk and as an nlohmann tree, with the same outcome.
int fuzzMapRootModels(const std::uint8_t* data, std::size_t size);
// The bytes as a timestamp, directly and as a JSON string through the date transformer.
int fuzzISO8601Timestamp(const std::uint8_t* data, std::size_t size);
// The bytes as a web link that opened the app.
int fuzzDeepLink(const std::uint8_t* data, std::size_t size);
// The bytes as an HLS playlist.
int fuzzHLSPlaylist(const std::uint8_t* data, std::size_t size);
// The bytes as the ad service's answer.
int fuzzAdServiceResponse(const std::uint8_t* data, std::size_t size);
// The bytes as service text cleaned for the app's pages: only the allowed tags come out, links
// only to http, https or mailto as a browser would read them, and escaped text holds no markup.
int fuzzHTMLSanitizer(const std::uint8_t* data, std::size_t size);

}  // namespace lumora::fuzz
