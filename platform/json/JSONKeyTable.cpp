/*
 * Builds an open-addressing table: each key's slot goes into the first free bucket at or after its
 * hash, probing forward.
 */
#include "platform/json/JSONKeyTable.h"

#include <bit>
#include <utility>

JSONKeyTable::JSONKeyTable(std::vector<std::string> keys) : keys_(std::move(keys)) {
    // Three keys give bit_ceil(7), which is 8 buckets with mask 7, so empty buckets remain and
    // every lookup stops.
    const std::size_t bucketCount = std::bit_ceil(2 * keys_.size() + 1);
    buckets_.assign(bucketCount, kEmpty);
    mask_ = bucketCount - 1;
    for (std::uint32_t slot = 0; slot < keys_.size(); ++slot) {
        std::size_t bucket = hash(keys_[slot]) & mask_;
        while (buckets_[bucket] != kEmpty) {
            bucket = (bucket + 1) & mask_;
        }
        buckets_[bucket] = slot;
    }
}
