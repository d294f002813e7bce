#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/PosixZoneRule.h"

// The offsets of one zone of the system's zone database, read from that zone's compiled file
// (TZif) alone: the database is never listed, so asking for one zone costs one small file.
class TimeZoneRules {
  public:
    // Instants and local times are whole seconds since 1970; these stand for "no limit".
    static constexpr long long beginningOfTime = PosixZoneRule::beginningOfTime;
    static constexpr long long endOfTime = PosixZoneRule::endOfTime;

    // The zone named `name` ("Europe/London") in the database folder (TZDIR, else
    // /usr/share/zoneinfo), read once and kept; nullptr when there is no such zone or its file is
    // not a zone file. Names that would leave the folder are refused.
    static std::shared_ptr<const TimeZoneRules> named(const std::string& name);
    // The zone of the file at `path`, read afresh; nullptr as above.
    static std::shared_ptr<const TimeZoneRules> fromFile(const std::string& path);
    // The zone of TZif bytes; nullptr when they are damaged or count leap seconds.
    static std::shared_ptr<const TimeZoneRules> fromTZif(std::string_view bytes);
    // The zone a POSIX TZ rule gives for all time ("JST-9", "<+0530>-5:30",
    // "CET-1CEST,M3.5.0,M10.5.0/3"); nullptr when `rule` is not one.
    static std::shared_ptr<const TimeZoneRules> fromRule(std::string_view rule);

    using Period = TimeZonePeriod;
    Period periodAt(long long instant) const;
    long offsetAt(long long instant) const { return periodAt(instant).offset; }
    // The offset that reads a wall-clock time: for a time skipped by a change, the offset from
    // before the change; for a time that happens twice, its first occurrence's.
    long offsetForLocalTime(long long localSeconds) const;

  private:
    struct Transitions {
        std::vector<long long> instants;  // ascending
        std::vector<unsigned char> types;
        std::vector<long> offsets;  // by type
    };
    TimeZoneRules(Transitions transitions, std::optional<PosixZoneRule> rule)
        : transitions_(std::move(transitions)), rule_(std::move(rule)) {}

    Transitions transitions_;
    // Past the last transition: the rule the file ends with, if it has one.
    std::optional<PosixZoneRule> rule_;
};
