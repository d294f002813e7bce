#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A fixed set of distinct object keys, each with its slot (its index in the order given), found
// by hashing the length and a few bytes of a key: one comparison for almost every member of an
// object the mapper reads.
class JSONKeyTable {
  public:
    JSONKeyTable() = default;
    explicit JSONKeyTable(std::vector<std::string> keys);

    std::size_t size() const { return keys_.size(); }
    // None for a key not in the table.
    std::optional<std::size_t> slotOfKey(std::string_view key) const {
        for (std::size_t bucket = hash(key) & mask_;; bucket = (bucket + 1) & mask_) {
            const std::uint32_t entry = buckets_[bucket];
            if (entry == kEmpty) {
                return std::nullopt;
            }
            if (keys_[entry] == key) {
                return entry;
            }
        }
    }

  private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;

    static std::size_t hash(std::string_view key) {
        const std::size_t size = key.size();
        std::size_t mixed = size;
        if (size > 0) {
            mixed ^= static_cast<unsigned char>(key[0]) << 8 ^
                     static_cast<unsigned char>(key[size / 2]) << 16 ^
                     static_cast<std::size_t>(static_cast<unsigned char>(key[size - 1])) << 24;
        }
        return (mixed * 0x9E3779B97F4A7C15u) >> 40;
    }

    std::vector<std::string> keys_;
    // Twice as many buckets as keys at least, so a probe always ends at an empty one.
    std::vector<std::uint32_t> buckets_{kEmpty};
    std::size_t mask_ = 0;
};
