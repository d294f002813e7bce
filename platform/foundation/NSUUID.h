#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A 128-bit universally unique identifier. Its text is the platform's: 8-4-4-4-12 upper-case
// hexadecimal digits.
class NSUUID {
  public:
    using Bytes = std::array<std::uint8_t, 16>;

    // A new random (version 4) identifier.
    static NSUUID UUID();
    // No value unless `text` is 8-4-4-4-12 hexadecimal digits (either case).
    static std::optional<NSUUID> makeWithUUIDString(std::string_view text);
    explicit NSUUID(const Bytes& bytes) : bytes_(bytes) {}

    std::string UUIDString() const;
    const Bytes& bytes() const { return bytes_; }

    bool operator==(const NSUUID&) const = default;

  private:
    Bytes bytes_;
};
