/*
 * Builds the live programme guide from live-channels.json. load checks that every channel has a
 * non-empty schedule, and that each programme in it has a title and a length of 1 minute to a
 * week. broadcastsOf lays a schedule end to end, starting from a cycle boundary counted from the
 * epoch, and keeps the programmes that overlap a window. at uses it for a window around now, and
 * programmeAt for a one-second window.
 */
#include "services/devserver/LiveGuide.h"

#include <date/date.h>
#include <fmt/format.h>

#include "services/devserver/Fixtures.h"

namespace lumora::devserver {

namespace {

using json = nlohmann::json;
using Seconds = std::chrono::seconds;
using Instant = std::chrono::sys_seconds;

constexpr Seconds kPast = std::chrono::hours(6);
constexpr Seconds kAhead = std::chrono::hours(18);
// A week.
constexpr long long kLongestProgrammeMinutes = 7 * 24 * 60;

std::string iso8601(Instant instant) {
    return date::format("%FT%TZ", instant);
}

// The minutes were checked at load, so every length is at least one minute.
Seconds lengthOf(const json& programme) {
    return std::chrono::minutes(programme["minutes"].get<long long>());
}

// The cycle is the sum of the programme lengths; it is positive because load refuses an empty
// schedule, so the division below is defined.
json broadcastsOf(const json& schedule, Instant from, Instant to) {
    Seconds cycle{0};
    for (const auto& programme : schedule) {
        cycle += lengthOf(programme);
    }
    // The cycle running at `from` began at a whole number of cycles since 1970.
    const auto sinceEpoch = from.time_since_epoch();
    // For example, with a 90-minute cycle (5400 s) and `from` at 10000 s, cycles is 1 and walking
    // starts at 5400 s. Division truncates toward zero, so for -100 s the remainder is negative
    // and cycles drops from 0 to -1, starting at -5400 s.
    auto cycles = sinceEpoch / cycle;
    if (sinceEpoch % cycle < Seconds::zero()) {
        --cycles;
    }
    json broadcasts = json::array();
    Instant start{cycle * cycles};
    // The index wraps to the schedule's first programme; the loop stops at the first programme
    // starting at or after `to`.
    for (std::size_t index = 0; start < to; index = (index + 1) % schedule.size()) {
        const auto& programme = schedule[index];
        const auto end = start + lengthOf(programme);
        // Programmes that end at or before `from` are skipped, so the first one kept can start
        // before `from`.
        if (end > from) {
            broadcasts.push_back({{"title", programme["title"]},
                                  {"startDate", iso8601(start)},
                                  {"endDate", iso8601(end)},
                                  {"duration", lengthOf(programme).count()},
                                  {"promote", programme.value("promote", false)}});
        }
        start = end;
    }
    return broadcasts;
}

}  // namespace

LiveGuide LiveGuide::load(const std::filesystem::path& directory, std::string_view host) {
    LiveGuide guide;
    const auto source = Fixtures::read(directory, "live-channels.json", host);
    guide.channels_ =
        Fixtures::require(source, "channels", json::value_t::array, "live-channels.json");
    for (const auto& channel : guide.channels_) {
        const auto title =
            Fixtures::optionalText(channel, "title", "live-channels.json: a live channel", "?");
        const auto where = fmt::format("live-channels.json: live channel {}", title);
        const auto& schedule = Fixtures::require(channel, "schedule", json::value_t::array, where);
        if (schedule.empty()) {
            throw DevServerError(fmt::format("sample data: {} has an empty schedule", where));
        }
        for (const auto& programme : schedule) {
            Fixtures::require(programme, "title", json::value_t::string, where);
            Fixtures::requireWholeNumber(
                programme, "minutes", 1, kLongestProgrammeMinutes,
                fmt::format("live-channels.json: a programme of live channel {}", title));
        }
    }
    return guide;
}

json LiveGuide::at(std::chrono::system_clock::time_point now) const {
    const auto instant = std::chrono::floor<Seconds>(now);
    json channels = json::array();
    for (const auto& source : channels_) {
        json channel = source;
        channel.erase("schedule");
        // The window runs from six hours before now to eighteen hours after.
        channel["broadcasts"] = broadcastsOf(source["schedule"], instant - kPast, instant + kAhead);
        channels.push_back(std::move(channel));
    }
    return {{"channels", std::move(channels)}};
}

std::optional<std::string> LiveGuide::programmeAt(
    const std::string& channel, std::chrono::system_clock::time_point instant) const {
    for (const auto& source : channels_) {
        // The first channel whose title matches wins; a channel with no title compares as the
        // empty string.
        if (source.value("title", "") == channel) {
            const auto at = std::chrono::floor<Seconds>(instant);
            // A one-second window from the floored instant holds exactly the programme on air,
            // since the schedule always covers every instant, so at(0) exists.
            const auto broadcasts = broadcastsOf(source["schedule"], at, at + Seconds(1));
            return broadcasts.at(0)["title"].get<std::string>();
        }
    }
    return std::nullopt;
}

}  // namespace lumora::devserver
