#include "platform/foundation/TimeZoneRules.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace {

// Zone files are a few kilobytes; anything much larger is not one.
constexpr std::size_t kMaximumFileSize = 1 << 20;
// Offsets from UTC within a day and a few hours either way, as the format allows.
constexpr long kMaximumOffset = 26 * 3600;

// Reads big-endian fields from a span of bytes, failing once past its end.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool has(std::size_t count) const { return bytes_.size() - position_ >= count; }
    std::string_view take(std::size_t count) {
        if (!has(count)) {
            failed_ = true;
            return {};
        }
        const auto taken = bytes_.substr(position_, count);
        position_ += count;
        return taken;
    }
    std::int64_t number(std::size_t width) {
        std::uint64_t value = 0;
        for (const char byte : take(width)) {
            value = value << 8 | static_cast<unsigned char>(byte);
        }
        if (width < 8 && (value >> (width * 8 - 1)) != 0) {
            value |= ~std::uint64_t{0} << (width * 8);
        }
        return static_cast<std::int64_t>(value);
    }
    std::string_view rest() { return take(bytes_.size() - position_); }
    bool failed() const { return failed_; }

  private:
    std::string_view bytes_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

struct Header {
    char version = 0;
    std::int64_t isUTCCount = 0, isStandardCount = 0, leapCount = 0, transitionCount = 0,
                 typeCount = 0, characterCount = 0;
};

std::optional<Header> readHeader(ByteReader& reader) {
    if (reader.take(4) != "TZif") {
        return std::nullopt;
    }
    Header header;
    const std::string_view version = reader.take(1);
    header.version = version.empty() ? '\0' : version.front();
    reader.take(15);
    for (std::int64_t* count :
         {&header.isUTCCount, &header.isStandardCount, &header.leapCount, &header.transitionCount,
          &header.typeCount, &header.characterCount}) {
        *count = reader.number(4);
        if (*count < 0) {
            return std::nullopt;
        }
    }
    if (reader.failed() || header.typeCount == 0) {
        return std::nullopt;
    }
    return header;
}

// The size of a data block after `header` whose times are `timeWidth` bytes wide.
std::size_t blockSize(const Header& header, std::size_t timeWidth) {
    return static_cast<std::size_t>(header.transitionCount) * (timeWidth + 1) +
           static_cast<std::size_t>(header.typeCount) * 6 +
           static_cast<std::size_t>(header.characterCount) +
           static_cast<std::size_t>(header.leapCount) * (timeWidth + 4) +
           static_cast<std::size_t>(header.isStandardCount + header.isUTCCount);
}

std::filesystem::path databaseFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder && *folder ? folder : "/usr/share/zoneinfo";
}

// A name of the database's own form: relative, without "." or ".." parts, of the characters
// zone names use.
bool isZoneName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name.front() == '/' || name.back() == '/') {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '/' || c == '_' || c == '-' || c == '+' || c == '.';
    });
}

}  // namespace

std::shared_ptr<const TimeZoneRules> TimeZoneRules::named(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const TimeZoneRules>> read;
    if (!isZoneName(name)) {
        return nullptr;
    }
    const std::string path = (databaseFolder() / name).string();
    const std::lock_guard lock(mutex);
    if (const auto found = read.find(path); found != read.end()) {
        return found->second;
    }
    auto rules = fromFile(path);
    if (rules) {
        read.emplace(path, rules);
    }
    return rules;
}

std::shared_ptr<const TimeZoneRules> TimeZoneRules::fromFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    std::copy_n(std::istreambuf_iterator<char>(file),
                std::min<std::uintmax_t>(std::filesystem::file_size(path, error), kMaximumFileSize),
                std::back_inserter(bytes));
    return file ? fromTZif(bytes) : nullptr;
}

std::shared_ptr<const TimeZoneRules> TimeZoneRules::fromTZif(std::string_view bytes) {
    ByteReader reader(bytes);
    auto header = readHeader(reader);
    if (!header) {
        return nullptr;
    }
    std::size_t timeWidth = 4;
    if (header->version >= '2') {
        // The first block, of 32-bit times, is for readers of the first version only.
        reader.take(blockSize(*header, 4));
        header = readHeader(reader);
        timeWidth = 8;
    }
    // Leap seconds would make every instant of the file count them.
    if (!header || header->leapCount != 0 || !reader.has(blockSize(*header, timeWidth))) {
        return nullptr;
    }
    Transitions transitions;
    const auto transitionCount = static_cast<std::size_t>(header->transitionCount);
    const auto typeCount = static_cast<std::size_t>(header->typeCount);
    for (std::size_t index = 0; index < transitionCount; ++index) {
        const long long instant =
            std::clamp<long long>(reader.number(timeWidth), beginningOfTime + 1, endOfTime - 1);
        if (!transitions.instants.empty() && instant <= transitions.instants.back()) {
            return nullptr;
        }
        transitions.instants.push_back(instant);
    }
    for (std::size_t index = 0; index < transitionCount; ++index) {
        const auto type = static_cast<std::size_t>(reader.number(1));
        if (type >= typeCount) {
            return nullptr;
        }
        transitions.types.push_back(static_cast<unsigned char>(type));
    }
    for (std::size_t index = 0; index < typeCount; ++index) {
        const long offset = static_cast<long>(reader.number(4));
        reader.take(2);  // whether it is summer time, and its abbreviation
        if (std::labs(offset) > kMaximumOffset) {
            return nullptr;
        }
        transitions.offsets.push_back(offset);
    }
    reader.take(static_cast<std::size_t>(header->characterCount + header->isStandardCount +
                                         header->isUTCCount));
    std::optional<PosixZoneRule> rule;
    if (timeWidth == 8) {
        // "\n<POSIX TZ rule>\n": the offsets after the last transition. A rule that can't be
        // read leaves the last transition's offset in force.
        const std::string_view footer = reader.rest();
        const std::size_t end = footer.find('\n', 1);
        if (footer.size() > 2 && footer.front() == '\n' && end != std::string_view::npos) {
            rule = PosixZoneRule::parse(footer.substr(1, end - 1));
        }
    }
    if (reader.failed()) {
        return nullptr;
    }
    return std::shared_ptr<const TimeZoneRules>(
        new TimeZoneRules(std::move(transitions), std::move(rule)));
}

std::shared_ptr<const TimeZoneRules> TimeZoneRules::fromRule(std::string_view rule) {
    auto parsed = PosixZoneRule::parse(rule);
    if (!parsed) {
        return nullptr;
    }
    return std::shared_ptr<const TimeZoneRules>(new TimeZoneRules({}, std::move(parsed)));
}

TimeZoneRules::Period TimeZoneRules::periodAt(long long instant) const {
    const auto& instants = transitions_.instants;
    const auto next = std::upper_bound(instants.begin(), instants.end(), instant);
    if (next == instants.begin()) {
        // Before the first transition the first type is in force.
        if (instants.empty() && rule_) {
            return rule_->periodAt(instant);
        }
        return {beginningOfTime, instants.empty() ? endOfTime : instants.front(),
                transitions_.offsets.front()};
    }
    const auto index = static_cast<std::size_t>(next - instants.begin()) - 1;
    if (next == instants.end() && rule_) {
        Period period = rule_->periodAt(instant);
        period.begin = std::max(period.begin, instants.back());
        return period;
    }
    return {instants[index], next == instants.end() ? endOfTime : *next,
            transitions_.offsets[transitions_.types[index]]};
}

long TimeZoneRules::offsetForLocalTime(long long localSeconds) const {
    // Every instant that could read as this local time lies within a day and a bit of it; the
    // periods from before that are walked forward until one's local times reach it.
    Period period = periodAt(localSeconds - 2 * 86400);
    long before = period.offset;
    for (int step = 0; step < 64; ++step) {
        if (localSeconds < period.begin + period.offset) {
            // Skipped: between the end of the last period and the start of this one.
            return before;
        }
        if (localSeconds < period.end + period.offset || period.end >= endOfTime) {
            return period.offset;
        }
        before = period.offset;
        period = periodAt(period.end);
    }
    return period.offset;
}
