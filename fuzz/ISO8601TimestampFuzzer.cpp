/*
 * Hands each libFuzzer input to the timestamp target and returns its answer.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return lumora::fuzz::fuzzISO8601Timestamp(data, size);
}
