#pragma once

// The identifiers the screens report with; QVAnalyticsHelper names them.

enum QVAnalyticsPage : unsigned {
    QVAnalyticsPageDashboard = 0,
    QVAnalyticsPageSearch = 1,
    QVAnalyticsPageBrowseGenre = 2,
    QVAnalyticsPageShowPage = 3,
    QVAnalyticsPageEpisodePage = 4,
    QVAnalyticsPageLivestreamPage = 5,
    QVAnalyticsPageErrorMessage = 6,
    QVAnalyticsPageSettings = 7,
    QVAnalyticsPageEditProfile = 8,
    QVAnalyticsPageHelp = 9,
    QVAnalyticsPageShows = 10,
    QVAnalyticsPagePreloginOnboarding = 11,
    QVAnalyticsPagePreloginLoginLanding = 12,
    QVAnalyticsPagePreloginRegistrationLanding = 13,
    QVAnalyticsPagePreloginRegistrationEmail = 14,
    QVAnalyticsPagePreloginLoginEmail = 15,
    QVAnalyticsPagePreloginLinkExistingAccount = 16,
    QVAnalyticsPagePreloginRegistrationMoreDetails = 17,
    QVAnalyticsPagePreloginAccountCreated = 18,
    QVAnalyticsPagePreloginForgotPassword = 19,
    QVAnalyticsPagePreloginPasswordReset = 20,
    QVAnalyticsPagePreloginLoginExisting = 21,
};

enum QVAnalyticsAction : unsigned {
    QVAnalyticsActionVideoPlay = 0,
    QVAnalyticsActionLiveStreamPlay = 1,
    QVAnalyticsActionVideoStop = 2,
    QVAnalyticsActionVideoMultitaskExit = 3,
    QVAnalyticsActionAirplayStart = 4,
    QVAnalyticsActionAirplayStop = 5,
    QVAnalyticsActionVideoPlayError = 6,
    QVAnalyticsActionPlayerReady = 7,
    QVAnalyticsActionMediaBegin = 8,
    QVAnalyticsActionHomepageHeroSelected = 9,
    QVAnalyticsActionFinishWatchingSelected = 10,
    QVAnalyticsActionHomepageFeaturedSelected = 11,
    QVAnalyticsActionSearchFieldUsed = 12,
    QVAnalyticsActionOtherShowSelected = 13,
    QVAnalyticsActionVideoDetail = 14,
    QVAnalyticsActionLogoutSelected = 15,
    QVAnalyticsActionFaqSelected = 16,
    QVAnalyticsActionRegistrationImageSwipe1 = 17,
    QVAnalyticsActionRegistrationImageSwipe2 = 18,
    QVAnalyticsActionRegistrationImageSwipe3 = 19,
    QVAnalyticsActionPreloginRegistrationSuccess = 20,
    QVAnalyticsActionPreloginRegistrationFailure = 21,
    QVAnalyticsActionPreloginLoginSuccess = 22,
    QVAnalyticsActionPreloginLoginFailure = 23,
    QVAnalyticsActionAdStart = 24,
    QVAnalyticsActionAdPodStart = 25,
    QVAnalyticsActionAdPodEnd = 26,
    QVAnalyticsActionNextUpShown = 27,
};

enum QVAnalyticsPageChange : unsigned {
    QVAnalyticsPageChangeVideoPlay = 0,
    QVAnalyticsPageChangeMediaBegin = 1,
    QVAnalyticsPageChangeAdPodEnd = 2,
    QVAnalyticsPageChangeLiveStreamPlay = 3,
};

enum QVAnalyticsTimedEvent : unsigned {
    // From becoming active to going to the background.
    QVAnalyticsTimedEventUserSession = 0,
    // One playback.
    QVAnalyticsTimedEventVideoSession = 1,
};

enum QVAnalyticsErrorMessage : unsigned {
    QVAnalyticsErrorMessageGeoblock = 0,
    QVAnalyticsErrorMessageDashboard = 1,
    QVAnalyticsErrorMessageShowPage = 2,
    QVAnalyticsErrorMessageHelp = 3,
    QVAnalyticsErrorMessagePrivacyPolicy = 4,
};
