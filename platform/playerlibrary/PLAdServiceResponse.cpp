/*
 * Parses the ad service's JSON answer into a PLAdServiceResponse and refuses anything out of
 * shape. Each small reader checks one key and throws a Refusal whose message names the JSON key
 * path, such as $.adBreaks[2].ads[0].duration. readBreak builds one break from those readers and
 * checks that its adverts add up to its duration. read walks the top level, checks that the breaks
 * rise in time and that each stream offset equals its time offset plus the earlier breaks, and
 * turns any Refusal or JSON library exception into one error.
 */
#include "platform/playerlibrary/PLAdServiceResponse.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/JsonText.h"
#include "platform/media/AVError.h"

namespace {

using json = nlohmann::json;

// Adverts and breaks are whole milliseconds apart at most this much.
constexpr double kTolerance = 0.001;

// Thrown by the readers and caught only in read, so one failure anywhere ends the whole parse with
// its message.
struct Refusal {
    std::string message;
};

// Throws rather than returning a null value, so every caller can rely on the key being present;
// path is used only in the message.
const json& member(const json& object, const char* key, const std::string& path) {
    const auto found = object.find(key);
    if (found == object.end()) {
        throw Refusal{fmt::format("{}.{} is missing", path, key)};
    }
    return *found;
}

// Accepts only JSON numbers that are finite and within [minimum, maximum], both ends included; a
// string such as "5" is refused.
double number(const json& object, const char* key, const std::string& path, double minimum,
              double maximum) {
    const auto& value = member(object, key, path);
    if (!value.is_number() || !std::isfinite(value.get<double>()) ||
        value.get<double>() < minimum || value.get<double>() > maximum) {
        throw Refusal{
            fmt::format("{}.{} must be a number from {} to {}", path, key, minimum, maximum)};
    }
    return value.get<double>();
}

// An absent optional key yields an empty string, but a present one must still be a string, and a
// required one must also be non-empty: a missing title gives "", while "title": 3 is refused.
std::string text(const json& object, const char* key, const std::string& path, bool required) {
    const auto found = object.find(key);
    if (found == object.end() && !required) {
        return "";
    }
    const auto& value = member(object, key, path);
    if (!value.is_string() || (required && value.get<std::string>().empty())) {
        throw Refusal{fmt::format("{}.{} must be a non-empty string", path, key)};
    }
    return value.get<std::string>();
}

// Caps the element count, so an oversized array is refused before any of its elements is read.
const json& array(const json& object, const char* key, const std::string& path,
                  std::size_t maximum) {
    const auto& value = member(object, key, path);
    if (!value.is_array() || value.size() > maximum) {
        throw Refusal{fmt::format("{}.{} must be an array of at most {}", path, key, maximum)};
    }
    return value;
}

// Returns its argument, so a check can be chained into a use, as with object(ads[index], adPath).
const json& object(const json& value, const std::string& path) {
    if (!value.is_object()) {
        throw Refusal{fmt::format("{} must be an object", path)};
    }
    return value;
}

// A break's time offset must lie inside the programme, its stream offset may reach twice the
// maximum content duration, and its duration may reach 180000 s (3600 s times 50 adverts).
PLAdServiceBreak readBreak(const json& source, const std::string& path, double contentDuration) {
    object(source, path);
    PLAdServiceBreak made{
        number(source, "timeOffset", path, 0, contentDuration),
        number(source, "streamOffset", path, 0, PLAdServiceResponse::kMaximumContentDuration * 2),
        number(source, "duration", path, 0,
               PLAdServiceResponse::kMaximumAdDuration * PLAdServiceResponse::kMaximumAdsPerBreak),
        {}};
    const auto& ads = array(source, "ads", path, PLAdServiceResponse::kMaximumAdsPerBreak);
    // The array check allows zero elements, so an empty break is refused here.
    if (ads.empty()) {
        throw Refusal{path + ".ads is empty"};
    }
    double total = 0;
    for (std::size_t index = 0; index < ads.size(); ++index) {
        const auto adPath = fmt::format("{}.ads[{}]", path, index);
        const auto& ad = object(ads[index], adPath);
        PLAdServiceAd advert{
            text(ad, "adId", adPath, true), text(ad, "title", adPath, false),
            number(ad, "duration", adPath, kTolerance, PLAdServiceResponse::kMaximumAdDuration),
            text(ad, "clickThroughUrl", adPath, false)};
        total += advert.duration;
        made.ads.push_back(std::move(advert));
    }
    // Compared within kTolerance: adverts of 15 s and 15.0005 s fit a 30 s break (off by 0.0005)
    // but not a 30.002 s one (off by 0.0015).
    if (std::fabs(total - made.duration) > kTolerance) {
        throw Refusal{fmt::format("{}.duration is not the sum of its adverts", path)};
    }
    return made;
}

}  // namespace

std::variant<PLAdServiceResponse, NSError> PLAdServiceResponse::read(std::string_view body) {
    const auto parsed = JsonText::parse(body);
    try {
        // A discarded value marks text that is not JSON; it is refused inside the try, so it ends
        // in the same error as every other refusal.
        if (parsed.is_discarded()) {
            throw Refusal{"the answer is not JSON"};
        }
        object(parsed, "$");
        PLAdServiceResponse response;
        response.session = text(parsed, "session", "$", false);
        // Content duration must be at least kTolerance because it bounds every cue point and break
        // time read after it.
        response.contentDuration =
            number(parsed, "contentDuration", "$", kTolerance, kMaximumContentDuration);
        const auto& cuePoints = array(parsed, "cuePoints", "$", kMaximumCuePoints);
        for (std::size_t index = 0; index < cuePoints.size(); ++index) {
            const auto path = fmt::format("$.cuePoints[{}]", index);
            // Only the time of each cue point is kept; its other members are not read.
            response.cuePoints.push_back(
                number(object(cuePoints[index], path), "time", path, 0, response.contentDuration));
        }
        const auto& breaks = array(parsed, "adBreaks", "$", kMaximumBreaks);
        double adsBefore = 0;
        for (std::size_t index = 0; index < breaks.size(); ++index) {
            const auto path = fmt::format("$.adBreaks[{}]", index);
            auto made = readBreak(breaks[index], path, response.contentDuration);
            // Strictly increasing: a break at the same time offset as the one before is refused.
            if (!response.breaks.empty() && made.timeOffset <= response.breaks.back().timeOffset) {
                throw Refusal{path + " is not after the break before it"};
            }
            // adsBefore sums the durations of the earlier breaks, so after a 30 s pre-roll at 0, a
            // break at content time 600 s must have streamOffset 630.
            if (std::fabs(made.streamOffset - (made.timeOffset + adsBefore)) > kTolerance) {
                throw Refusal{path + ".streamOffset does not follow the breaks before it"};
            }
            adsBefore += made.duration;
            response.breaks.push_back(std::move(made));
        }
        return response;
    } catch (const Refusal& refusal) {
        return AVErrorMake(AVErrorFileFormatNotRecognized,
                           "The ad service's answer cannot be read: " + refusal.message + ".");
    } catch (const json::exception& exception) {
        return AVErrorMake(
            AVErrorFileFormatNotRecognized,
            std::string("The ad service's answer cannot be read: ") + exception.what());
    }
}
