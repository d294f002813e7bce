/*
 * Tests how the analytics helper routes events to three shared recorders: the event pipeline, the
 * audience tracker and product analytics. A manual clock fixed at one instant decides ages and
 * timed-event durations. The tests pin down the name tables, the video and static gates that app
 * parameters set on actions, and the common variables merged into every event. They also check how
 * page views and page changes build the tracker's attributes, which video keys each action or page
 * change adds, the up-next properties, and the segments read back from the tracker's saved state.
 * Tests rely on the fixture's session and app-parameter setters and read each recorder's captured
 * events afterwards.
 */
#include "shared/Helpers/QVAnalyticsHelper.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/analytics/AudienceTracker.h"
#include "platform/analytics/EventPipeline.h"
#include "platform/analytics/ProductAnalytics.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataFolder.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/Helpers/QVVersionHelper.h"
#include "shared/SessionManagers/QVSessionState.h"

namespace {

using nlohmann::json;

// Mid-June 2026, so that the year is 2026 in every time zone.
constexpr double kJune2026 = 1'781'524'800.0;

class QVAnalyticsHelperTest : public testing::Test {
  protected:
    // Replaces the shared session profile, which the common variables read for user-id, gender,
    // birth year and age.
    static void signIn(const std::string& uid, QVUserGender gender, std::optional<long> birthYear) {
        auto profile = std::make_shared<QVUserProfile>();
        profile->userId = uid;
        profile->gender = gender;
        profile->birthYear = birthYear;
        QVSessionState::sharedState()->currentUserProfile = profile;
    }

    // Installs app parameters; no analytics configuration when `video` has no value.
    static void useAppParams(std::optional<bool> video, bool detailedStatic = false) {
        auto appParams = std::make_shared<QVAppParams>();
        // The static flag is stored only inside a configuration, so with no configuration both
        // gates stay shut.
        if (video) {
            appParams->analyticsConfiguration = std::make_shared<QVAnalyticsConfiguration>();
            appParams->analyticsConfiguration->detailedVideoTracking = *video;
            appParams->analyticsConfiguration->detailedStaticTracking = detailedStatic;
        }
        QVAppParamsHelper::sharedInstance()->setAppParams(appParams);
    }

    // Snapshots of the events each shared recorder has captured, read as JSON.
    static std::vector<json> pipelineEvents() {
        return EventPipeline::sharedPipeline()->recorded();
    }
    static std::vector<json> trackerEvents() {
        return AudienceTracker::sharedTracker()->recorded();
    }
    static std::vector<json> productEvents() {
        return ProductAnalytics::sharedInstance()->recorded();
    }

    // The variables every event of a signed-out user carries on this device.
    static json signedOutVariables() {
        // The app version is prefixed with "v" and is just "v" when there is no version number;
        // gender "u" is what a missing profile gives.
        return {{"device-type", QVVersionHelper::platformIdentifier()},
                {"device-type-info", QVVersionHelper::deviceIdentifier()},
                {"device-os", QVVersionHelper::operatingSystemVersion()},
                {"app-version", "v" + QVVersionHelper::currentVersionNumber().value_or("")},
                {"gender", "u"},
                {"endpoint", "Pelago App"}};
    }

    // The fixed start time sets the year used for ages; advancing it sets timed-event durations.
    ManualClockScope clock_{kJune2026};
};

// Names

TEST_F(QVAnalyticsHelperTest, EveryPageHasItsName) {
    using enum QVAnalyticsPage;
    // Each page maps to its lower-case, hyphenated name.
    const std::pair<QVAnalyticsPage, std::string> cases[] = {
        {Dashboard, "dashboard"},
        {Search, "search"},
        {BrowseGenre, "browse-genre"},
        {ShowPage, "show-page"},
        {EpisodePage, "episode-page"},
        {LivestreamPage, "livestream-page"},
        {ErrorMessage, "error-message"},
        {Settings, "settings"},
        {EditProfile, "edit-profile"},
        {Help, "help"},
        {Shows, "shows"},
        {PreloginOnboarding, "prelogin-onboarding"},
        {PreloginLoginLanding, "prelogin-login-landing"},
        {PreloginRegistrationLanding, "prelogin-registration-landing"},
        {PreloginRegistrationEmail, "prelogin-registration-email"},
        {PreloginLoginEmail, "prelogin-login-email"},
        {PreloginLinkExistingAccount, "prelogin-link-existing-account"},
        {PreloginRegistrationMoreDetails, "prelogin-registration-more-details"},
        {PreloginAccountCreated, "prelogin-account-created"},
        {PreloginForgotPassword, "prelogin-forgot-password"},
        {PreloginPasswordReset, "prelogin-password-reset"},
        {PreloginLoginExisting, "prelogin-login-existing"},
        // Identifiers past the last have no name.
        {static_cast<QVAnalyticsPage>(22), ""},
        {static_cast<QVAnalyticsPage>(1000), ""},
    };
    for (const auto& [page, name] : cases) {
        EXPECT_EQ(QVAnalyticsHelper::pageNameForIdentifier(page), name)
            << static_cast<unsigned>(page);
    }
}

TEST_F(QVAnalyticsHelperTest, PageChangesTimedEventsAndErrorMessagesHaveTheirTexts) {
    // Value 4 is just past the four page changes, and the large value checks that far-out values
    // also fall to an empty text.
    const std::pair<QVAnalyticsPageChange, std::string> pageChanges[] = {
        {QVAnalyticsPageChange::VideoPlay, "video-play"},
        {QVAnalyticsPageChange::MediaBegin, "media-begin"},
        {QVAnalyticsPageChange::AdPodEnd, "ad-pod-end"},
        {QVAnalyticsPageChange::LiveStreamPlay, "live-stream-play"},
        {static_cast<QVAnalyticsPageChange>(4), ""},
        {static_cast<QVAnalyticsPageChange>(4'000'000'000u), ""},
    };
    for (const auto& [pageChange, name] : pageChanges) {
        EXPECT_EQ(QVAnalyticsHelper::pageChangeNameForIdentifier(pageChange), name) << name;
    }
    const std::pair<QVAnalyticsTimedEvent, std::string> timedEvents[] = {
        {QVAnalyticsTimedEvent::UserSession, "user-session"},
        {QVAnalyticsTimedEvent::VideoSession, "video-session"},
        {static_cast<QVAnalyticsTimedEvent>(2), ""},
    };
    // A timed event's name is seen only in the product event sent when it ends. Ending without a
    // begin still sends one, and the unknown value 2 produces an event with an empty name. Events
    // accumulate across rows, so only the last one is checked.
    for (const auto& [event, name] : timedEvents) {
        QVAnalyticsHelper::endTrackingTimedEvent(event, nullptr);
        const auto tracked = productEvents();
        ASSERT_FALSE(tracked.empty()) << name;
        EXPECT_EQ(tracked.back()["event"], name) << name;
    }
    const std::pair<QVAnalyticsErrorMessage, std::string> errorMessages[] = {
        {QVAnalyticsErrorMessage::Geoblock, "Geoblock exception inside video player"},
        {QVAnalyticsErrorMessage::Dashboard, "Content fails to load - dashboard"},
        {QVAnalyticsErrorMessage::ShowPage, "Content fails to load - show page"},
        {QVAnalyticsErrorMessage::Help, "Help fails to load"},
        {QVAnalyticsErrorMessage::PrivacyPolicy, "Privacy policy fails to load"},
        {static_cast<QVAnalyticsErrorMessage>(5), ""},
    };
    for (const auto& [message, text] : errorMessages) {
        EXPECT_EQ(QVAnalyticsHelper::errorMessageForType(message), text) << text;
    }
    // Every event's endpoint variable carries this value.
    EXPECT_EQ(QVAnalyticsHelper::endpointName(), "Pelago App");
}

// Actions and their gates

enum class Gate { Always, Video, Static };

// One row per action: the event name the pipeline should receive and the gate that must be open
// for the event to be sent.
struct ActionCase {
    QVAnalyticsAction action;
    const char* event;
    Gate gate;
};

// Always rows are sent regardless of app parameters; Video rows need detailedVideoTracking and
// Static rows need detailedStaticTracking.
const ActionCase kActions[] = {
    {QVAnalyticsAction::VideoPlay, "video-play", Gate::Always},
    {QVAnalyticsAction::LiveStreamPlay, "live-stream-play", Gate::Always},
    {QVAnalyticsAction::VideoStop, "video-stop", Gate::Always},
    {QVAnalyticsAction::VideoMultitaskExit, "video-multitask-exit", Gate::Video},
    {QVAnalyticsAction::AirplayStart, "airplay-start", Gate::Always},
    {QVAnalyticsAction::AirplayStop, "airplay-stop", Gate::Always},
    {QVAnalyticsAction::VideoPlayError, "video-play-error", Gate::Always},
    {QVAnalyticsAction::PlayerReady, "player-ready", Gate::Video},
    {QVAnalyticsAction::MediaBegin, "media-begin", Gate::Always},
    {QVAnalyticsAction::HomepageHeroSelected, "homepage-hero-selected", Gate::Static},
    {QVAnalyticsAction::FinishWatchingSelected, "finish-watching-selected", Gate::Static},
    {QVAnalyticsAction::HomepageFeaturedSelected, "homepage-featured-selected", Gate::Always},
    {QVAnalyticsAction::SearchFieldUsed, "search-field-used", Gate::Static},
    {QVAnalyticsAction::OtherShowSelected, "other-show-selected", Gate::Static},
    {QVAnalyticsAction::VideoDetail, "video-detail", Gate::Static},
    {QVAnalyticsAction::LogoutSelected, "logout-selected", Gate::Static},
    {QVAnalyticsAction::FaqSelected, "faq-selected", Gate::Always},
    {QVAnalyticsAction::RegistrationImageSwipe1, "registration-image-swipe-1", Gate::Static},
    {QVAnalyticsAction::RegistrationImageSwipe2, "registration-image-swipe-2", Gate::Static},
    {QVAnalyticsAction::RegistrationImageSwipe3, "registration-image-swipe-3", Gate::Static},
    {QVAnalyticsAction::PreloginRegistrationSuccess, "prelogin-registration-success", Gate::Always},
    {QVAnalyticsAction::PreloginRegistrationFailure, "prelogin-registration-failure", Gate::Always},
    {QVAnalyticsAction::PreloginLoginSuccess, "prelogin-login-success", Gate::Always},
    {QVAnalyticsAction::PreloginLoginFailure, "prelogin-login-failure", Gate::Always},
    {QVAnalyticsAction::AdStart, "ad-start", Gate::Always},
    {QVAnalyticsAction::AdPodStart, "ad-pod-start", Gate::Always},
    {QVAnalyticsAction::AdPodEnd, "ad-pod-end", Gate::Always},
    {QVAnalyticsAction::NextUpShown, "next-up-shown", Gate::Always},
};

TEST_F(QVAnalyticsHelperTest, EachActionIsSentUnderItsNameOnlyWhenItsGateIsOpen) {
    // The six configurations cover no app parameters, parameters without an analytics
    // configuration, and every combination of the two flags.
    const struct {
        const char* name;
        bool hasAppParams;
        // No value: app parameters without an analytics configuration.
        std::optional<bool> video;
        bool detailedStatic;
    } configurations[] = {
        {"before the first app parameters", false, std::nullopt, false},
        {"no analytics configuration", true, std::nullopt, false},
        {"both off", true, false, false},
        {"video only", true, true, false},
        {"static only", true, false, true},
        {"both on", true, true, true},
    };
    for (const auto& configuration : configurations) {
        // Each configuration starts from an empty helper, so an earlier configuration's parameters
        // cannot leak into the "before the first app parameters" case.
        QVAppParamsHelper::resetSharedInstance();
        if (configuration.hasAppParams) {
            useAppParams(configuration.video, configuration.detailedStatic);
        }
        for (const auto& c : kActions) {
            // Resetting the pipeline for each action means each check sees at most the one event
            // just sent.
            EventPipeline::resetSharedPipeline();
            QVAnalyticsHelper::sendAction(c.action, {{"screen", "home"}});
            // For example, PlayerReady has a Video gate: under "static only" the video flag is
            // false, so nothing is sent, while under "video only" it is sent.
            const bool open = c.gate == Gate::Always ||
                              (c.gate == Gate::Video && configuration.video.value_or(false)) ||
                              (c.gate == Gate::Static && configuration.detailedStatic);
            const auto events = pipelineEvents();
            ASSERT_EQ(events.size(), open ? 1u : 0u) << configuration.name << ": " << c.event;
            if (open) {
                // An open action becomes a pipeline "track" event whose properties hold the
                // caller's screen plus the common variables.
                EXPECT_EQ(events[0]["type"], "track");
                EXPECT_EQ(events[0]["event"], c.event);
                EXPECT_EQ(events[0]["properties"]["screen"], "home");
                EXPECT_EQ(events[0]["properties"]["endpoint"], "Pelago App");
            }
        }
    }
    // Actions reach only the pipeline: the tracker and product recorders stay empty across all 168
    // sends.
    EXPECT_TRUE(trackerEvents().empty());
    EXPECT_TRUE(productEvents().empty());
}

TEST_F(QVAnalyticsHelperTest, AnUnknownActionIsNotSent) {
    useAppParams(true, true);
    // 28 is one past the last action in the table. Both gates are open, so only the unknown value
    // can keep the event from being sent.
    QVAnalyticsHelper::sendAction(static_cast<QVAnalyticsAction>(28), nullptr);
    EXPECT_TRUE(pipelineEvents().empty());
}

// Common variables

TEST_F(QVAnalyticsHelperTest, ASignedOutUserHasOnlyTheDeviceVariablesAndUnknownGender) {
    // With no profile, the common variables are exactly the device set.
    EXPECT_EQ(QVAnalyticsHelper::commonVariables(), signedOutVariables());

    // For a signed-out user the caller's user-id is dropped rather than passed through, while the
    // caller's other keys sit beside the common ones.
    QVAnalyticsHelper::sendAction(QVAnalyticsAction::FaqSelected,
                                  {{"user-id", "spoofed"}, {"topic", "billing"}});
    auto expected = signedOutVariables();
    expected["topic"] = "billing";
    ASSERT_EQ(pipelineEvents().size(), 1u);
    EXPECT_EQ(pipelineEvents()[0]["properties"], expected);
}

TEST_F(QVAnalyticsHelperTest, TheCommonValuesReplaceTheCallersOwn) {
    signIn("uid-1", QVUserGender::Male, std::nullopt);
    // Each common key overrides the caller's value of the same name, user-id included once a user
    // is signed in.
    QVAnalyticsHelper::sendAction(
        QVAnalyticsAction::FaqSelected,
        {{"endpoint", "Elsewhere"}, {"gender", "x"}, {"user-id", "other"}, {"device-os", "none"}});
    const auto properties = pipelineEvents().at(0)["properties"];
    EXPECT_EQ(properties["endpoint"], "Pelago App");
    EXPECT_EQ(properties["gender"], "m");
    EXPECT_EQ(properties["user-id"], "uid-1");
    EXPECT_EQ(properties["device-os"], QVVersionHelper::operatingSystemVersion());
}

TEST_F(QVAnalyticsHelperTest, TheProfileGivesGenderBirthYearAndAgeOnTheGregorianCalendar) {
    // Age is the clock's year minus the birth year: 1990 gives 36, 1980 gives 46, and the clock's
    // own year gives 0. A birth year of zero or below yields neither key, and an out-of-range
    // gender reads as "u".
    const struct {
        const char* name;
        QVUserGender gender;
        std::optional<long> birthYear;
        const char* genderText;
        // No value: neither "birth-year" nor "age".
        std::optional<long> age;
    } cases[] = {
        {"female born 1990", QVUserGender::Female, 1990, "f", 36},
        {"male born this year", QVUserGender::Male, 2026, "m", 0},
        {"unknown, no birth year", QVUserGender::Unknown, std::nullopt, "u", std::nullopt},
        {"birth year 0", QVUserGender::Female, 0, "f", std::nullopt},
        {"negative birth year", QVUserGender::Male, -5, "m", std::nullopt},
        {"out-of-range gender", static_cast<QVUserGender>(9), 1980, "u", 46},
    };
    for (const auto& c : cases) {
        signIn("uid-7", c.gender, c.birthYear);
        const auto variables = QVAnalyticsHelper::commonVariables();
        EXPECT_EQ(variables["user-id"], "uid-7") << c.name;
        EXPECT_EQ(variables["gender"], c.genderText) << c.name;
        // Rows with no expected age are also the rows in which the birth year must be absent.
        if (c.age) {
            EXPECT_EQ(variables["birth-year"], *c.birthYear) << c.name;
            EXPECT_EQ(variables["age"], *c.age) << c.name;
        } else {
            EXPECT_FALSE(variables.contains("birth-year")) << c.name;
            EXPECT_FALSE(variables.contains("age")) << c.name;
        }
    }
}

TEST_F(QVAnalyticsHelperTest, TheTrackersUserAttributesAreTheCommonVariablesButTheEndpoint) {
    // Even an empty tracker page view records user attributes, equal to the signed-out variables
    // without the endpoint.
    QVAnalyticsHelper::sendKruxPageView(QVAnalyticsPage::Search, {});
    auto expected = signedOutVariables();
    expected.erase("endpoint");
    EXPECT_EQ(trackerEvents().at(0)["userAttributes"], expected);
}

TEST_F(QVAnalyticsHelperTest, ParametersThatAreNoDictionaryCountAsEmpty) {
    // A JSON array in place of an object is ignored, leaving only the common variables.
    QVAnalyticsHelper::sendAction(QVAnalyticsAction::FaqSelected, json::array({"a", "b"}));
    ASSERT_EQ(pipelineEvents().size(), 1u);
    EXPECT_EQ(pipelineEvents()[0]["properties"], signedOutVariables());
}

// Page views

TEST_F(QVAnalyticsHelperTest, APageViewSendsItsParametersToThePipelineOnly) {
    // Birth year 2000 under the fixture clock gives the age of 26 checked below.
    signIn("uid-3", QVUserGender::Female, 2000);
    // One page view yields two events: a pipeline "screen" with the caller's parameters plus the
    // common variables, and a tracker page whose page attributes hold only the endpoint.
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::ShowPage, {{"show-id", "s1"}});

    const auto screens = pipelineEvents();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]["type"], "screen");
    EXPECT_EQ(screens[0]["name"], "show-page");
    EXPECT_EQ(screens[0]["properties"]["show-id"], "s1");
    EXPECT_EQ(screens[0]["properties"]["endpoint"], "Pelago App");
    EXPECT_EQ(screens[0]["properties"]["age"], 26);

    const auto pages = trackerEvents();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]["page"], "show-page");
    EXPECT_EQ(pages[0]["pageAttributes"], json({{"endpoint", "Pelago App"}}));
    auto userAttributes = QVAnalyticsHelper::commonVariables();
    userAttributes.erase("endpoint");
    EXPECT_EQ(pages[0]["userAttributes"], userAttributes);
    // Page views never reach product analytics.
    EXPECT_TRUE(productEvents().empty());
}

TEST_F(QVAnalyticsHelperTest, TheTrackerParametersOfAPageViewGoToTheTrackerOnly) {
    // The third argument feeds only the tracker's page attributes, together with the endpoint, and
    // never the pipeline properties.
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::Search, {{"query", "cats"}},
                                    {{"segment-hint", "kids"}});
    EXPECT_FALSE(pipelineEvents().at(0)["properties"].contains("segment-hint"));
    EXPECT_EQ(trackerEvents().at(0)["pageAttributes"],
              json({{"segment-hint", "kids"}, {"endpoint", "Pelago App"}}));
}

TEST_F(QVAnalyticsHelperTest, ATrackerPageViewReachesTheTrackerAloneWithTheEndpoint) {
    // The tracker page view skips the pipeline and replaces the caller's endpoint with the
    // helper's own.
    QVAnalyticsHelper::sendKruxPageView(QVAnalyticsPage::EpisodePage,
                                        {{"episode", "e4"}, {"endpoint", "Elsewhere"}});
    EXPECT_TRUE(pipelineEvents().empty());
    const auto pages = trackerEvents();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]["page"], "episode-page");
    EXPECT_EQ(pages[0]["pageAttributes"], json({{"episode", "e4"}, {"endpoint", "Pelago App"}}));
    EXPECT_FALSE(pages[0]["userAttributes"].contains("endpoint"));
    // Sending a tracker page view leaves the shared tracker set up.
    EXPECT_TRUE(AudienceTracker::sharedTracker()->isSetUp());
}

TEST_F(QVAnalyticsHelperTest, APageViewTheTrackerRefusesLeavesThePipelineEventAlone) {
    // A nested object among the tracker parameters makes the tracker record nothing, while the
    // pipeline screen event is still sent.
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::Help, nullptr, {{"nested", {{"a", 1}}}});
    EXPECT_EQ(pipelineEvents().size(), 1u);
    EXPECT_TRUE(trackerEvents().empty());
}

TEST_F(QVAnalyticsHelperTest, AnErrorPageIsAPageViewWithItsMessage) {
    // An error message is a page view of the error-message page with its text under the
    // error-message key; the tracker gets only the endpoint.
    QVAnalyticsHelper::sendPageViewForErrorMessage(QVAnalyticsErrorMessage::Help);
    const auto screens = pipelineEvents();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]["name"], "error-message");
    EXPECT_EQ(screens[0]["properties"]["error-message"], "Help fails to load");
    EXPECT_EQ(trackerEvents().at(0)["pageAttributes"], json({{"endpoint", "Pelago App"}}));
}

// Page changes

TEST_F(QVAnalyticsHelperTest, APageChangeNamesEveryAttributeAfterItself) {
    // A page change goes only to the tracker, under the page's name. Each attribute, including the
    // added event-type and endpoint, is prefixed with the page change's name and an underscore, so
    // show-id becomes video-play_show-id.
    QVAnalyticsHelper::sendPageChange(QVAnalyticsPageChange::VideoPlay,
                                      QVAnalyticsPage::EpisodePage, {{"show-id", "show-42"}});
    EXPECT_TRUE(pipelineEvents().empty());
    const auto pages = trackerEvents();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]["page"], "episode-page");
    EXPECT_EQ(pages[0]["pageAttributes"], json({{"video-play_show-id", "show-42"},
                                                {"video-play_event-type", "video-play"},
                                                {"video-play_endpoint", "Pelago App"}}));
    EXPECT_EQ(pages[0]["userAttributes"]["gender"], "u");
    EXPECT_FALSE(pages[0]["userAttributes"].contains("endpoint"));
}

TEST_F(QVAnalyticsHelperTest, ACallersEventTypeAndEndpointAreReplacedBeforePrefixing) {
    // The caller's event-type and endpoint are overwritten before prefixing, so the prefixed keys
    // carry the helper's values, while position passes through as given.
    QVAnalyticsHelper::sendPageChange(QVAnalyticsPageChange::AdPodEnd,
                                      QVAnalyticsPage::LivestreamPage,
                                      {{"event-type", "x"}, {"endpoint", "y"}, {"position", 3}});
    EXPECT_EQ(trackerEvents().at(0)["pageAttributes"],
              json({{"ad-pod-end_event-type", "ad-pod-end"},
                    {"ad-pod-end_endpoint", "Pelago App"},
                    {"ad-pod-end_position", 3}}));
}

// Timed events

TEST_F(QVAnalyticsHelperTest, ATimedEventIsTrackedWithItsDurationAndTheCommonVariables) {
    signIn("uid-9", QVUserGender::Female, std::nullopt);
    QVAnalyticsHelper::beginTrackingTimedEvent(QVAnalyticsTimedEvent::VideoSession);
    // The forty-two seconds on the manual clock between begin and end become the duration
    // property.
    clock_.advance(42);
    QVAnalyticsHelper::endTrackingTimedEvent(QVAnalyticsTimedEvent::VideoSession,
                                             {{"show-id", "s9"}});

    const auto events = productEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "track");
    EXPECT_EQ(events[0]["event"], "video-session");
    const auto& properties = events[0]["properties"];
    EXPECT_DOUBLE_EQ(properties[ProductAnalytics::durationProperty].get<double>(), 42.0);
    EXPECT_EQ(properties["show-id"], "s9");
    EXPECT_EQ(properties["user-id"], "uid-9");
    EXPECT_EQ(properties["endpoint"], "Pelago App");
    // Timed events go only to product analytics.
    EXPECT_TRUE(pipelineEvents().empty());
    EXPECT_TRUE(trackerEvents().empty());
}

// Video parameters

std::shared_ptr<QVVideoObject> fullVideo() {
    // Fills every field that some action reads; the duration of 1800.7 exercises truncation.
    auto video = std::make_shared<QVVideoObject>();
    video->externalMediaId = "bc-1";
    video->showTitle = "Harbour";
    video->name = "Pilot";
    video->showId = "show-1";
    video->videoType = "episode";
    video->channel = "Seven";
    video->genres = {"drama", "crime"};
    video->duration = 1800.7;
    return video;
}

TEST_F(QVAnalyticsHelperTest, EachActionAddsItsVideoProperties) {
    // Each action adds its own subset of video keys on top of the caller's dictionary.
    const json identity = {{"brightcove-id", "bc-1"},
                           {"show-title", "Harbour"},
                           {"episode-title", "Pilot"},
                           {"show-id", "show-1"}};
    json play = identity;
    // Genres are joined with commas and no spaces, and the resume flag becomes the text "true".
    play.update({{"stream-resume", "true"},
                 {"vod-type", "episode"},
                 {"tv-channel", "Seven"},
                 {"genre-id", "drama,crime"}});
    // Duration and position are truncated toward zero: 1800.7 becomes 1800 and the 59.9 position
    // becomes 59.
    const json position = {{"total-video-duration", 1800}, {"video-stop-position", 59}};
    // VideoStop adds three of the identity keys, leaving out show-id, plus both positions.
    json stop = {{"brightcove-id", "bc-1"}, {"show-title", "Harbour"}, {"episode-title", "Pilot"}};
    stop.update(position);

    const struct {
        QVAnalyticsAction action;
        json added;
    } cases[] = {
        {QVAnalyticsAction::VideoPlay, play},
        {QVAnalyticsAction::MediaBegin, play},
        {QVAnalyticsAction::AdStart, identity},
        {QVAnalyticsAction::AdPodStart, identity},
        {QVAnalyticsAction::VideoStop, stop},
        {QVAnalyticsAction::VideoMultitaskExit, position},
        {QVAnalyticsAction::AirplayStop, position},
        {QVAnalyticsAction::VideoPlayError, {{"brightcove-id", "bc-1"}}},
        {QVAnalyticsAction::AirplayStart, json::object()},
        {QVAnalyticsAction::AdPodEnd, json::object()},
        {QVAnalyticsAction::LiveStreamPlay, json::object()},
    };
    // AirplayStart, AdPodEnd and LiveStreamPlay add nothing, so their result equals the caller's
    // dictionary.
    for (const auto& c : cases) {
        json expected = {{"from", "caller"}};
        expected.update(c.added);
        EXPECT_EQ(QVAnalyticsHelper::populateParameters({{"from", "caller"}}, c.action, fullVideo(),
                                                        59.9, true),
                  expected)
            << static_cast<unsigned>(c.action);
    }
}

TEST_F(QVAnalyticsHelperTest, MissingVideoValuesBecomeEmptyTextsAndZero) {
    auto video = std::make_shared<QVVideoObject>();
    const json expected = {
        {"brightcove-id", ""},      {"show-title", ""}, {"episode-title", ""}, {"show-id", ""},
        {"stream-resume", "false"}, {"vod-type", ""},   {"tv-channel", ""},    {"genre-id", ""}};
    // An empty video and a null one give the same result: empty texts, a resume flag of "false"
    // and zero numbers. A null parameters dictionary counts as empty.
    EXPECT_EQ(QVAnalyticsHelper::populateParameters(nullptr, QVAnalyticsAction::VideoPlay, video, 0,
                                                    false),
              expected);
    EXPECT_EQ(QVAnalyticsHelper::populateParameters(nullptr, QVAnalyticsAction::VideoPlay, nullptr,
                                                    0, false),
              expected);
    // A position of -3.7 truncates toward zero to -3.
    EXPECT_EQ(QVAnalyticsHelper::populateParameters(nullptr, QVAnalyticsAction::VideoMultitaskExit,
                                                    video, -3.7, false),
              json({{"total-video-duration", 0}, {"video-stop-position", -3}}));
}

TEST_F(QVAnalyticsHelperTest, EachPageChangeAddsItsVideoProperties) {
    // Page changes use a different key set from actions, with video-type in place of vod-type.
    const json described = {{"show-title", "Harbour"},
                            {"show-id", "show-1"},
                            {"episode-title", "Pilot"},
                            {"video-type", "episode"},
                            {"brightcove-id", "bc-1"}};
    // Only VideoPlay adds stream-resume, here "false" because the call passes false.
    json play = described;
    play["stream-resume"] = "false";
    const struct {
        QVAnalyticsPageChange pageChange;
        json expected;
    } cases[] = {
        {QVAnalyticsPageChange::VideoPlay, play},
        {QVAnalyticsPageChange::MediaBegin, described},
        {QVAnalyticsPageChange::AdPodEnd, described},
        {QVAnalyticsPageChange::LiveStreamPlay, {{"brightcove-id", "bc-1"}}},
        {static_cast<QVAnalyticsPageChange>(9), {{"brightcove-id", "bc-1"}}},
    };
    // LiveStreamPlay and any unknown page change add only the media id key.
    for (const auto& c : cases) {
        EXPECT_EQ(QVAnalyticsHelper::populateParameters(nullptr, c.pageChange, fullVideo(), false),
                  c.expected)
            << static_cast<unsigned>(c.pageChange);
    }
}

// Up next

TEST_F(QVAnalyticsHelperTest, UpNextPropertiesDescribeHowTheViewerCameToTheVideo) {
    const struct {
        const char* name;
        QVVideoRequestSource source;
        std::optional<double> position;
        std::optional<std::string> lastShowId;
        bool autoplayed;
        // The usage text; no value when the key is removed.
        std::optional<std::string> usage;
        std::string watched, action;
    } cases[] = {
        {"recommendation", QVVideoRequestSource::Recommendation, 3, "show-1", false,
         "recommended for you position 3", "same as current show", "tap"},
        {"up next by countdown", QVVideoRequestSource::UpNext, std::nullopt, "show-2", true,
         "coming up next", "different to current show", "countdown"},
        {"direct with a previous video", QVVideoRequestSource::Direct, std::nullopt, "", false,
         std::nullopt, "different to current show", "tap"},
        {"fractional position", QVVideoRequestSource::Recommendation, 2.5, "show-1", false,
         "recommended for you position 2.5", "same as current show", "tap"},
        {"recommendation without a position", QVVideoRequestSource::Recommendation, std::nullopt,
         "show-1", true, "recommended for you position ", "same as current show", "countdown"},
    };
    // The usage text follows the source. A recommendation appends its position as given, so 2.5
    // stays 2.5 and a missing position leaves the text ending in a space; up next gives "coming up
    // next"; direct removes the stale key. The watched text compares lastShowId with the video's
    // show-id, so an empty id counts as different, and the action is "countdown" when autoplayed,
    // otherwise "tap".
    for (const auto& c : cases) {
        QVVideoRequest request;
        request.video = fullVideo();
        request.source = c.source;
        request.recommendationPosition = c.position;
        request.lastShowId = c.lastShowId;
        request.wasAutoplayed = c.autoplayed;
        const auto result = QVAnalyticsHelper::upNextAnalyticsParametersForRequest(
            request, {{"next-up-screen-usage", "stale"}, {"kept", 1}});
        // Caller keys that the helper does not set pass through unchanged.
        EXPECT_EQ(result["kept"], 1) << c.name;
        if (c.usage) {
            EXPECT_EQ(result["next-up-screen-usage"], *c.usage) << c.name;
        } else {
            EXPECT_FALSE(result.contains("next-up-screen-usage")) << c.name;
        }
        EXPECT_EQ(result["coming-up-next-show-watched"], c.watched) << c.name;
        EXPECT_EQ(result["coming-up-next-action"], c.action) << c.name;
    }
}

TEST_F(QVAnalyticsHelperTest, WithoutAPreviousVideoTheDictionaryIsUnchanged) {
    QVVideoRequest request;
    request.video = fullVideo();
    request.source = QVVideoRequestSource::UpNext;
    const json given = {{"next-up-screen-usage", "kept"}};
    // With no lastShowId there is no previous video, and the given dictionary comes back as it
    // was, stale usage included.
    EXPECT_EQ(QVAnalyticsHelper::upNextAnalyticsParametersForRequest(request, given), given);
}

// Segments

TEST_F(QVAnalyticsHelperTest, AUserTheServiceHasNotPlacedHasNoSegments) {
    // Without saved tracker state, the segment list is empty.
    EXPECT_TRUE(QVAnalyticsHelper::kruxSegmentsForCurrentUser().empty());
}

TEST_F(QVAnalyticsHelperTest, TheSegmentsAreThoseTheTrackerKeptFromAnEarlierLaunch) {
    // The tracker reads saved segments from this file when the shared tracker is recreated, so the
    // reset has to come after the write.
    const auto stateFile = DataFolder::root() / "analytics" / "audience-tracker.json";
    std::filesystem::create_directories(stateFile.parent_path());
    std::ofstream(stateFile) << R"({"segments": ["sports-fans", "night-owls"]})";
    AudienceTracker::resetSharedTracker();
    EXPECT_EQ(QVAnalyticsHelper::kruxSegmentsForCurrentUser(),
              (std::vector<std::string>{"sports-fans", "night-owls"}));
    // Removing the file keeps these segments from reaching later tests.
    std::filesystem::remove(stateFile);
}

}  // namespace
