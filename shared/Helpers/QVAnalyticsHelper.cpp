/*
 * Turns the app's analytics identifiers into named events and sends them to three services: the
 * event pipeline gets screens and actions, the product analytics service gets timed events, and
 * the audience tracker gets page views. Each identifier is an index into a fixed name table, so
 * every table must keep its enum's declaration order. Outgoing dictionaries start from a copy of
 * the caller's dictionary, and most of them get the device, app, session and profile fields that
 * _populateParametersWithCommonVariables adds. Some actions are gated by the analytics
 * configuration in the app parameters, so those actions go out only once the parameters are
 * loaded.
 */
#include "shared/Helpers/QVAnalyticsHelper.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/analytics/AudienceTracker.h"
#include "platform/analytics/EventPipeline.h"
#include "platform/analytics/ProductAnalytics.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSDate.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/Helpers/QVIntegerValue.h"
#include "shared/Helpers/QVVersionHelper.h"
#include "shared/SessionManagers/QVSessionState.h"

namespace {

// The Info key that overrides the audience tracker's configuration identifier.
constexpr const char* kKruxConfigIdInfoKey = "QVAudienceTrackerConfigId";
// Used when the Info dictionary has no string value under the key above.
constexpr const char* kDefaultKruxConfigId = "q7v2lm9xe";

// Indexed by QVAnalyticsPage: each name's position must equal its identifier's value, and an
// identifier past the last entry gets an empty name.
constexpr std::array kPageNames = {
    "dashboard",
    "search",
    "browse-genre",
    "show-page",
    "episode-page",
    "livestream-page",
    "error-message",
    "settings",
    "edit-profile",
    "help",
    "shows",
    "prelogin-onboarding",
    "prelogin-login-landing",
    "prelogin-registration-landing",
    "prelogin-registration-email",
    "prelogin-login-email",
    "prelogin-link-existing-account",
    "prelogin-registration-more-details",
    "prelogin-account-created",
    "prelogin-forgot-password",
    "prelogin-password-reset",
    "prelogin-login-existing",
};

// Indexed by QVAnalyticsPageChange; sendPageChange also uses each name as the prefix of every key
// it sends.
constexpr std::array kPageChangeNames = {"video-play", "media-begin", "ad-pod-end",
                                         "live-stream-play"};

// Indexed by QVAnalyticsTimedEvent; the same name both starts and ends the timed event.
constexpr std::array kTimedEventNames = {"user-session", "video-session"};

// Indexed by QVAnalyticsErrorMessage; the text goes out as the error-message value of the error
// page view.
constexpr std::array kErrorMessages = {
    "Geoblock exception inside video player", "Content fails to load - dashboard",
    "Content fails to load - show page",      "Help fails to load",
    "Privacy policy fails to load",
};

// Which analytics configuration switch lets an action through.
enum class ActionGate { Always, VideoTracking, StaticTracking };

// The event name of a tracked action, paired with the configuration switch that must be on for it
// to be sent.
struct ActionEvent {
    const char* name;
    ActionGate gate;
};

// Indexed by QVAnalyticsAction in declaration order; sendAction checks the index against these 28
// entries and drops any action past them.
constexpr std::array<ActionEvent, 28> kActionEvents = {{
    {"video-play", ActionGate::Always},
    {"live-stream-play", ActionGate::Always},
    {"video-stop", ActionGate::Always},
    {"video-multitask-exit", ActionGate::VideoTracking},
    {"airplay-start", ActionGate::Always},
    {"airplay-stop", ActionGate::Always},
    {"video-play-error", ActionGate::Always},
    {"player-ready", ActionGate::VideoTracking},
    {"media-begin", ActionGate::Always},
    {"homepage-hero-selected", ActionGate::StaticTracking},
    {"finish-watching-selected", ActionGate::StaticTracking},
    {"homepage-featured-selected", ActionGate::Always},
    {"search-field-used", ActionGate::StaticTracking},
    {"other-show-selected", ActionGate::StaticTracking},
    {"video-detail", ActionGate::StaticTracking},
    {"logout-selected", ActionGate::StaticTracking},
    {"faq-selected", ActionGate::Always},
    {"registration-image-swipe-1", ActionGate::StaticTracking},
    {"registration-image-swipe-2", ActionGate::StaticTracking},
    {"registration-image-swipe-3", ActionGate::StaticTracking},
    {"prelogin-registration-success", ActionGate::Always},
    {"prelogin-registration-failure", ActionGate::Always},
    {"prelogin-login-success", ActionGate::Always},
    {"prelogin-login-failure", ActionGate::Always},
    {"ad-start", ActionGate::Always},
    {"ad-pod-start", ActionGate::Always},
    {"ad-pod-end", ActionGate::Always},
    {"next-up-shown", ActionGate::Always},
}};

// The tables are in the identifiers' order; an identifier past the end has no name.
template <std::size_t N, typename Identifier>
std::string nameAt(const std::array<const char*, N>& names, Identifier identifier) {
    // The enum's underlying value is the index, so identifier 3 reads the fourth name.
    const auto index = static_cast<std::size_t>(identifier);
    return index < N ? names[index] : "";
}

// Always passes without reading the app parameters. The other gates stay closed until app
// parameters with an analytics configuration are loaded, and then they follow
// detailedVideoTracking or detailedStaticTracking.
bool isGateOpen(ActionGate gate) {
    if (gate == ActionGate::Always) {
        return true;
    }
    const auto& appParams = QVAppParamsHelper::sharedInstance()->appParams();
    const auto configuration = appParams ? appParams->analyticsConfiguration : nullptr;
    if (!configuration) {
        return false;
    }
    return gate == ActionGate::VideoTracking ? configuration->detailedVideoTracking
                                             : configuration->detailedStaticTracking;
}

// A copy of the caller's dictionary; anything but an object is logged and counts as empty.
nlohmann::json parametersObject(const nlohmann::json& parameters, std::string_view call) {
    // The returned copy is changed by the callers; the caller's own dictionary is left as it is.
    if (parameters.is_object()) {
        return parameters;
    }
    // A null value is the ordinary way of passing no parameters, and commonVariables passes one,
    // so only other non-object values are logged.
    if (!parameters.is_null()) {
        LOG_ERROR("QVAnalyticsHelper {}: the parameters are not a dictionary; they are ignored",
                  call);
    }
    return nlohmann::json::object();
}

// The number as the platform writes it in text: whole numbers without a fraction.
std::string numberText(double number) {
    // A whole number goes through the integer conversion, so 3.0 gives "3"; 2.5 fails the test and
    // is written by the JSON dump as "2.5".
    if (std::isfinite(number) && number == std::trunc(number)) {
        return std::to_string(QVIntegerValue::fromNumber(number));
    }
    return nlohmann::json(number).dump();
}

const QVVideoObject& videoOrEmpty(const std::shared_ptr<QVVideoObject>& video) {
    // Lets callers read fields of a missing video: its strings come out empty and its missing
    // duration counts as 0.
    static const QVVideoObject emptyVideo;
    return video ? *video : emptyVideo;
}

std::string text(const std::optional<std::string>& value) {
    return value.value_or("");
}

std::string flagText(bool flag) {
    return flag ? "true" : "false";
}

// For example, {"a","b","c"} joined with "," gives "a,b,c", and an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string result;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) {
            result += separator;
        }
        result += parts[index];
    }
    return result;
}

}  // namespace

void QVAnalyticsHelper::sendPageView(QVAnalyticsPage page, const QVAnalyticsParameters& parameters,
                                     const QVAnalyticsParameters& kruxParameters) {
    // The pipeline's screen gets the common variables, while the audience tracker gets only the
    // separate tracker parameters plus the endpoint, so the two services can see different fields.
    EventPipeline::sharedPipeline()->screen(pageNameForIdentifier(page),
                                            _populateParametersWithCommonVariables(parameters));
    _sendKruxPageView(page, kruxParameters, true);
}

void QVAnalyticsHelper::sendKruxPageView(QVAnalyticsPage page,
                                         const QVAnalyticsParameters& parameters) {
    _sendKruxPageView(page, parameters, true);
}

void QVAnalyticsHelper::sendAction(QVAnalyticsAction action,
                                   const QVAnalyticsParameters& parameters) {
    // An action with no table entry is logged and dropped before anything else is built.
    if (static_cast<std::size_t>(action) >= kActionEvents.size()) {
        LOG_WARNING("QVAnalyticsHelper: action {} is unknown; it is not sent",
                    static_cast<unsigned>(action));
        return;
    }
    const auto& event = kActionEvents[static_cast<std::size_t>(action)];
    // The common variables are built before the gate is checked, so this work is also done for
    // actions that are then dropped.
    auto properties = _populateParametersWithCommonVariables(parameters);
    if (isGateOpen(event.gate)) {
        EventPipeline::sharedPipeline()->track(event.name, properties);
    }
}

void QVAnalyticsHelper::sendPageChange(QVAnalyticsPageChange pageChange, QVAnalyticsPage page,
                                       const QVAnalyticsParameters& parameters) {
    const std::string name = pageChangeNameForIdentifier(pageChange);
    // Example: page change video-play with caller key show-id sends video-play_show-id,
    // video-play_event-type and video-play_ plus the endpoint key.
    auto attributes = parametersObject(parameters, "sendPageChange");
    attributes["event-type"] = name;
    attributes[endpointKey] = endpointName();
    auto prefixed = nlohmann::json::object();
    for (const auto& [key, value] : attributes.items()) {
        prefixed[name + "_" + key] = value;
    }
    // Sent with settingEndpoint false, so the endpoint only appears under its prefixed key.
    _sendKruxPageView(page, prefixed, false);
}

void QVAnalyticsHelper::beginTrackingTimedEvent(QVAnalyticsTimedEvent event) {
    // Starts timing under the table's name; endTrackingTimedEvent reports under that same name, so
    // an identifier past the table starts and ends an event with an empty name.
    ProductAnalytics::sharedInstance()->timeEvent(_timedEventName(event));
}

void QVAnalyticsHelper::endTrackingTimedEvent(QVAnalyticsTimedEvent event,
                                              const QVAnalyticsParameters& parameters) {
    ProductAnalytics::sharedInstance()->track(_timedEventName(event),
                                              _populateParametersWithCommonVariables(parameters));
}

void QVAnalyticsHelper::sendPageViewForErrorMessage(QVAnalyticsErrorMessage message) {
    // Goes to both the pipeline and the audience tracker, with the message text under
    // error-message.
    sendPageView(QVAnalyticsPage::ErrorMessage, {{"error-message", errorMessageForType(message)}});
}

QVAnalyticsParameters QVAnalyticsHelper::commonVariables() {
    // The null parameters become an empty object, so the result holds only the common fields.
    return _populateParametersWithCommonVariables(nullptr);
}

QVAnalyticsParameters QVAnalyticsHelper::populateParameters(
    const QVAnalyticsParameters& parameters, QVAnalyticsAction action,
    const std::shared_ptr<QVVideoObject>& video, double elapsedTime, bool resumed) {
    // Adds video fields according to the action. Actions without a case return the caller's fields
    // unchanged, and a missing video yields empty strings and zero numbers.
    auto result = parametersObject(parameters, "populateParameters");
    const auto& v = videoOrEmpty(video);
    const auto addIdentity = [&](bool withShowId) {
        result["brightcove-id"] = text(v.externalMediaId);
        result["show-title"] = text(v.showTitle);
        result["episode-title"] = text(v.name);
        if (withShowId) {
            result["show-id"] = text(v.showId);
        }
    };
    const auto addPosition = [&] {
        // Both values are whole seconds from QVIntegerValue::fromNumber; a video without a
        // duration reports 0.
        result["total-video-duration"] = QVIntegerValue::fromNumber(v.duration.value_or(0));
        result["video-stop-position"] = QVIntegerValue::fromNumber(elapsedTime);
    };
    switch (action) {
        case QVAnalyticsAction::VideoPlay:
        case QVAnalyticsAction::MediaBegin:
            addIdentity(true);
            // Sent as the text "true" or "false", not as a JSON boolean.
            result["stream-resume"] = flagText(resumed);
            result["vod-type"] = text(v.videoType);
            result["tv-channel"] = text(v.channel);
            result["genre-id"] = joined(v.genres, ",");
            break;
        case QVAnalyticsAction::AdStart:
        case QVAnalyticsAction::AdPodStart:
            addIdentity(true);
            break;
        case QVAnalyticsAction::VideoStop:
            // A stop carries the titles and the external media id but no show-id, along with the
            // duration and stop position.
            addIdentity(false);
            addPosition();
            break;
        // These actions carry only the two position fields and no identity.
        case QVAnalyticsAction::VideoMultitaskExit:
        case QVAnalyticsAction::AirplayStop:
            addPosition();
            break;
        case QVAnalyticsAction::VideoPlayError:
            result["brightcove-id"] = text(v.externalMediaId);
            break;
        default:
            break;
    }
    return result;
}

QVAnalyticsParameters QVAnalyticsHelper::populateParameters(
    const QVAnalyticsParameters& parameters, QVAnalyticsPageChange pageChange,
    const std::shared_ptr<QVVideoObject>& video, bool resumed) {
    // Mirrors the action overload for page changes; the external media id is set last for every
    // page change, whatever its case.
    auto result = parametersObject(parameters, "populateParameters");
    const auto& v = videoOrEmpty(video);
    switch (pageChange) {
        case QVAnalyticsPageChange::VideoPlay:
            result["stream-resume"] = flagText(resumed);
            // VideoPlay adds stream-resume and then also takes the title, id and type fields of
            // MediaBegin and AdPodEnd.
            [[fallthrough]];
        case QVAnalyticsPageChange::MediaBegin:
        case QVAnalyticsPageChange::AdPodEnd:
            result["show-title"] = text(v.showTitle);
            result["show-id"] = text(v.showId);
            result["episode-title"] = text(v.name);
            result["video-type"] = text(v.videoType);
            break;
        default:
            break;
    }
    // Live-stream-play and any other page change get this field and nothing else from the video.
    result["brightcove-id"] = text(v.externalMediaId);
    return result;
}

QVAnalyticsParameters QVAnalyticsHelper::upNextAnalyticsParametersForRequest(
    const QVVideoRequest& request, const QVAnalyticsParameters& dictionary) {
    // Without a previous video, the caller's dictionary is returned as it is, without the object
    // check.
    if (!request.hasPreviousVideo()) {
        return dictionary;
    }
    auto result = parametersObject(dictionary, "upNextAnalyticsParametersForRequest");
    constexpr const char* usageKey = "next-up-screen-usage";
    if (request.source == QVVideoRequestSource::Recommendation) {
        // Without a position the event still says it came from a recommendation.
        const auto& position = request.recommendationPosition;
        // Position 2 gives "recommended for you position 2", and 2.5 gives "...position 2.5"; with
        // no position the text ends in a trailing space.
        result[usageKey] =
            "recommended for you position " + (position ? numberText(*position) : std::string());
    } else if (request.source == QVVideoRequestSource::UpNext) {
        result[usageKey] = "coming up next";
    } else {
        // Any other source removes a usage value the caller may have set.
        result.erase(usageKey);
    }
    // A request without a video counts as a different show.
    const bool sameShow = request.video && request.video->showId == request.lastShowId;
    result["coming-up-next-show-watched"] =
        sameShow ? "same as current show" : "different to current show";
    result["coming-up-next-action"] = request.wasAutoplayed ? "countdown" : "tap";
    return result;
}

std::vector<std::string> QVAnalyticsHelper::kruxSegmentsForCurrentUser() {
    // Empty when the tracker reports no segments.
    return kruxTracker()->segments().value_or(std::vector<std::string>{});
}

std::string QVAnalyticsHelper::pageNameForIdentifier(QVAnalyticsPage page) {
    return nameAt(kPageNames, page);
}

std::string QVAnalyticsHelper::pageChangeNameForIdentifier(QVAnalyticsPageChange pageChange) {
    return nameAt(kPageChangeNames, pageChange);
}

std::string QVAnalyticsHelper::errorMessageForType(QVAnalyticsErrorMessage message) {
    return nameAt(kErrorMessages, message);
}

std::string QVAnalyticsHelper::endpointName() {
    // Written under endpointKey by the common variables and by audience-tracker page views.
    return "Pelago App";
}

const NSCalendar& QVAnalyticsHelper::sharedCalendar() {
    // Function-local static that is built once, on first use; the age computation reads its year
    // component.
    static const NSCalendar calendar(NSCalendarIdentifier::Gregorian);
    return calendar;
}

std::shared_ptr<AudienceTracker> QVAnalyticsHelper::kruxTracker() {
    auto tracker = AudienceTracker::sharedTracker();
    // A shared tracker that is already set up is reused as it is, and the Info key is not read.
    if (tracker->isSetUp()) {
        return tracker;
    }
    const auto configured =
        NSBundle::mainBundle()->objectForInfoDictionaryKey(kKruxConfigIdInfoKey);
    // A missing or non-string Info value falls back to the default identifier.
    const std::string configId = configured && configured->is_string()
                                     ? configured->get<std::string>()
                                     : kDefaultKruxConfigId;
    return AudienceTracker::trackerWithConfigId(configId);
}

std::string QVAnalyticsHelper::_timedEventName(QVAnalyticsTimedEvent event) {
    return nameAt(kTimedEventNames, event);
}

QVAnalyticsParameters QVAnalyticsHelper::_populateParametersWithCommonVariables(
    const QVAnalyticsParameters& parameters, const std::set<std::string>& exclusions) {
    auto result = parametersObject(parameters, "_populateParametersWithCommonVariables");
    result["device-type"] = QVVersionHelper::platformIdentifier();
    result["device-type-info"] = QVVersionHelper::deviceIdentifier();
    result["device-os"] = QVVersionHelper::operatingSystemVersion();
    // Gives "v" followed by the version, or just "v" when the version is unknown.
    result["app-version"] = "v" + QVVersionHelper::currentVersionNumber().value_or("");

    const auto session = QVSessionState::sharedState();
    // Without a signed-in uid, any user-id from the caller is removed, so callers cannot supply
    // one.
    if (const auto uid = session->currentUid()) {
        result["user-id"] = *uid;
    } else {
        result.erase("user-id");
    }
    const auto& profile = session->currentUserProfile;
    result["gender"] =
        QVUserProfile::genderToString(profile ? profile->gender : QVUserGender::Unknown);
    // With no birth year, or one of 0 or less, neither field is added and any caller values stay.
    // The age is the current calendar year minus the birth year, whether or not the birthday has
    // passed.
    if (profile && profile->birthYear.value_or(0) > 0) {
        const long birthYear = *profile->birthYear;
        result["birth-year"] = birthYear;
        result["age"] = sharedCalendar().component(NSCalendarUnitYear, NSDate::date()) - birthYear;
    }
    // The audience tracker's user attributes exclude the endpoint; every other caller gets it.
    if (!exclusions.contains(endpointKey)) {
        result[endpointKey] = endpointName();
    }
    return result;
}

void QVAnalyticsHelper::_sendKruxPageView(QVAnalyticsPage page,
                                          const QVAnalyticsParameters& parameters,
                                          bool settingEndpoint) {
    auto pageAttributes = parametersObject(parameters, "_sendKruxPageView");
    if (settingEndpoint) {
        pageAttributes[endpointKey] = endpointName();
    }
    // User attributes carry no endpoint, so page attributes alone decide whether the view has one.
    const auto userAttributes = _populateParametersWithCommonVariables(nullptr, {endpointKey});
    // A refused page view comes back as an error value, which is logged and not passed on to the
    // caller.
    if (const auto error = kruxTracker()->trackPageView(pageNameForIdentifier(page), pageAttributes,
                                                        userAttributes)) {
        LOG_WARNING("QVAnalyticsHelper: the audience tracker refused page view {}: {}",
                    pageNameForIdentifier(page), error->localizedDescription());
    }
}
