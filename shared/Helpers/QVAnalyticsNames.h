/*
 * Declares the identifiers that callers hand to QVAnalyticsHelper for page views, actions, player
 * page changes, timed events and error pages, which the helper turns into the names it reports.
 * Each enumerator is given its number explicitly, counting up from 0 without gaps, so an
 * identifier's value does not depend on its place in the list.
 */
#pragma once

// The identifiers the screens report with; QVAnalyticsHelper names them.

enum class QVAnalyticsPage : unsigned {
    Dashboard = 0,
    Search = 1,
    BrowseGenre = 2,
    ShowPage = 3,
    EpisodePage = 4,
    LivestreamPage = 5,
    ErrorMessage = 6,
    Settings = 7,
    EditProfile = 8,
    Help = 9,
    Shows = 10,
    PreloginOnboarding = 11,
    PreloginLoginLanding = 12,
    PreloginRegistrationLanding = 13,
    PreloginRegistrationEmail = 14,
    PreloginLoginEmail = 15,
    PreloginLinkExistingAccount = 16,
    PreloginRegistrationMoreDetails = 17,
    PreloginAccountCreated = 18,
    PreloginForgotPassword = 19,
    PreloginPasswordReset = 20,
    PreloginLoginExisting = 21,
};

// Values 0 to 27, passed to sendAction, which drops an action while its gate is closed.
enum class QVAnalyticsAction : unsigned {
    VideoPlay = 0,
    LiveStreamPlay = 1,
    VideoStop = 2,
    VideoMultitaskExit = 3,
    AirplayStart = 4,
    AirplayStop = 5,
    VideoPlayError = 6,
    PlayerReady = 7,
    MediaBegin = 8,
    HomepageHeroSelected = 9,
    FinishWatchingSelected = 10,
    HomepageFeaturedSelected = 11,
    SearchFieldUsed = 12,
    OtherShowSelected = 13,
    VideoDetail = 14,
    LogoutSelected = 15,
    FaqSelected = 16,
    RegistrationImageSwipe1 = 17,
    RegistrationImageSwipe2 = 18,
    RegistrationImageSwipe3 = 19,
    PreloginRegistrationSuccess = 20,
    PreloginRegistrationFailure = 21,
    PreloginLoginSuccess = 22,
    PreloginLoginFailure = 23,
    AdStart = 24,
    AdPodStart = 25,
    AdPodEnd = 26,
    NextUpShown = 27,
};

// The only page changes sendPageChange reports, each prefixing every attribute with its own name.
enum class QVAnalyticsPageChange : unsigned {
    VideoPlay = 0,
    MediaBegin = 1,
    AdPodEnd = 2,
    LiveStreamPlay = 3,
};

enum class QVAnalyticsTimedEvent : unsigned {
    // From becoming active to going to the background.
    UserSession = 0,
    // One playback.
    VideoSession = 1,
};

// Named by errorMessageForType and sent as a page view through sendPageViewForErrorMessage.
enum class QVAnalyticsErrorMessage : unsigned {
    Geoblock = 0,
    Dashboard = 1,
    ShowPage = 2,
    Help = 3,
    PrivacyPolicy = 4,
};
