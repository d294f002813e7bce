/*
 * Hands each libFuzzer input to the HTML sanitizer target and returns its answer.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return lumora::fuzz::fuzzHTMLSanitizer(data, size);
}
