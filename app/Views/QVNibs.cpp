/*
 * Registers each nib builder of the app with UINib under the name a view or controller loads it
 * by. A single table pairs 67 names with builder functions. Each builder takes a UINibLoading and
 * returns the nib's top-level objects. The table is walked once and each pair is passed to
 * UINib::registerNib in table order. A few views have a second builder under the same name with a
 * "~ipad" suffix. A name here must match, character for character, the string asked for at load
 * time, because nothing else links a name to its builder.
 */
#include "app/Views/QVNibs.h"

#include <utility>
#include <vector>

#include "app/Controllers/Base/QVActionSheetViewControllerNib.h"
#include "app/Controllers/Base/QVAlertViewControllerNib.h"
#include "app/Controllers/Dashboard/QVDashboardViewControllerNib.h"
#include "app/Controllers/Dashboard/QVNotificationAlertViewControllerNib.h"
#include "app/Controllers/Live/QVLivestreamViewControllerNib.h"
#include "app/Controllers/Player/QVPlayerViewControllerNib.h"
#include "app/Controllers/Player/QVVideoPlayerUpNextControllerNib.h"
#include "app/Controllers/Player/QVVideoPlayerUpNextRecommendationCellNib.h"
#include "app/Controllers/Prelogin/QVAccountStepsNib.h"
#include "app/Controllers/Prelogin/QVLoginViewControllerNib.h"
#include "app/Controllers/Prelogin/QVPasswordStepsNib.h"
#include "app/Controllers/Prelogin/QVPreloginBackgroundViewControllerNib.h"
#include "app/Controllers/Prelogin/QVPreloginContainerViewControllerNib.h"
#include "app/Controllers/Prelogin/QVPreloginMethodChoiceNib.h"
#include "app/Controllers/Prelogin/QVPreloginOnboardingViewControllerNib.h"
#include "app/Controllers/Prelogin/QVRegistrationViewControllerNib.h"
#include "app/Controllers/Search/QVSearchViewControllerNib.h"
#include "app/Controllers/Settings/QVSettingsContainerViewControllerNib.h"
#include "app/Controllers/Settings/QVSettingsViewControllerNib.h"
#include "app/Controllers/Show/QVShowNibs.h"
#include "app/Controllers/Splash/QVLaunchViewControllerNib.h"
#include "app/Views/Dashboard/QVDashboardHeroCollectionViewCellNib.h"
#include "app/Views/Dashboard/QVFinishWatchingCollectionViewCellNib.h"
#include "app/Views/Dashboard/QVHistoryCollectionViewCellNib.h"
#include "app/Views/Dashboard/QVLiveCollectionViewCellNib.h"
#include "app/Views/Dashboard/QVLiveViewNib.h"
#include "app/Views/Player/QVPlayerLoadingViewNib.h"
#include "app/Views/Prelogin/QVPreloginAlertViewNib.h"
#include "app/Views/Prelogin/QVPreloginFieldNib.h"
#include "app/Views/QVContentStatusViewNib.h"
#include "app/Views/QVDismissableAlertViewNib.h"
#include "app/Views/QVHeaderDividerViewNib.h"
#include "app/Views/QVHeaderViewNib.h"
#include "app/Views/QVLivestreamTableViewCellNib.h"
#include "app/Views/QVLoadingAnimationViewNib.h"
#include "app/Views/QVLoadingBarViewNib.h"
#include "app/Views/QVLoadingViewNib.h"
#include "app/Views/QVRefreshingViewNib.h"
#include "app/Views/QVSearchNibs.h"
#include "app/Views/Sections/QVSectionHeaderViewNib.h"
#include "app/Views/Sections/QVSectionShowCollectionViewCellNib.h"
#include "app/Views/Sections/QVSectionTileHorizontalCollectionViewCellNib.h"
#include "app/Views/Settings/QVSettingsTableViewCellNib.h"
#include "app/Views/Settings/QVTableSectionHeaderViewNib.h"
#include "app/Views/Show/QVEpisodeViewNib.h"
#include "app/Views/Show/QVShowCellsNib.h"
#include "app/Views/Show/QVShowEpisodeCollectionViewCellNib.h"
#include "app/Views/Show/QVShowExtraCollectionViewCellNib.h"
#include "app/Views/Show/QVShowHeroCollectionViewCellNib.h"
#include "platform/ui/UINib.h"

void QVRegisterNibs() {
    // A function-local static is initialised by its lambda exactly once, and C++ makes that
    // initialisation thread-safe. A call made while another thread is registering waits for it to
    // finish, and later calls skip the lambda entirely. Calling QVRegisterNibs three times runs
    // the 67 registerNib calls once, not 201 times. If the lambda throws, the static counts as
    // uninitialised and the next call runs the whole table again.
    static const bool registered = [] {
        // The names are string literals with static storage, so their pointers stay valid after
        // this vector is destroyed at the end of the lambda. Each builder is a plain function
        // converted to UINib::Builder. To add a nib, include its header above and add one pair;
        // the table's order follows no sorting rule.
        const std::vector<std::pair<const char*, UINib::Builder>> nibs = {
            {"QVActionSheetViewController", QVActionSheetViewControllerNib},
            {"QVActionSheetViewController~ipad", QVActionSheetViewControllerPadNib},
            {"QVAlertViewController", QVAlertViewControllerNib},
            {"QVContentStatusView", QVContentStatusViewNib},
            {"QVDismissableAlertView", QVDismissableAlertViewNib},
            {"QVDashboardViewController", QVDashboardViewControllerNib},
            {"QVHeaderDividerView", QVHeaderDividerViewNib},
            {"QVDashboardHeroCollectionViewCell", QVDashboardHeroCollectionViewCellNib},
            {"QVFinishWatchingCollectionViewCell", QVFinishWatchingCollectionViewCellNib},
            {"QVHistoryCollectionViewCell", QVHistoryCollectionViewCellNib},
            {"QVLiveCollectionViewCell", QVLiveCollectionViewCellNib},
            {"QVLiveView", QVLiveViewNib},
            {"QVSectionHeaderView", QVSectionHeaderViewNib},
            {"QVSectionShowCollectionViewCell", QVSectionShowCollectionViewCellNib},
            {"QVSectionTileHorizontalCollectionViewCell",
             QVSectionTileHorizontalCollectionViewCellNib},
            {"QVSearchRecentShowsTableViewCell", QVSearchRecentShowsTableViewCellNib},
            {"QVSeachNoResultsTableViewCell", QVSeachNoResultsTableViewCellNib},
            {"QVSearchShowTableViewCell", QVSearchShowTableViewCellNib},
            {"QVSearchGenreTableViewCell", QVSearchGenreTableViewCellNib},
            {"QVSearchChannelTableViewCell", QVSearchChannelTableViewCellNib},
            {"QVSearchGenreShowTableViewCell", QVSearchGenreShowTableViewCellNib},
            {"QVSearchGenresHeaderView", QVSearchGenresHeaderViewNib},
            {"QVSearchViewController", QVSearchViewControllerNib},
            {"QVLivestreamTableViewCell", QVLivestreamTableViewCellNib},
            {"QVLivestreamViewController", QVLivestreamViewControllerNib},
            {"QVHeaderView", QVHeaderViewNib},
            {"QVPreloginAlertView", QVPreloginAlertViewNib},
            {"QVPreloginField", QVPreloginFieldNib},
            {"QVPreloginContainerViewController", QVPreloginContainerViewControllerNib},
            {"QVPreloginBackgroundViewController", QVPreloginBackgroundViewControllerNib},
            {"QVPreloginOnboardingViewController", QVPreloginOnboardingViewControllerNib},
            {"QVPreloginLandingViewController", QVPreloginLandingViewControllerNib},
            {"QVLoginMethodViewController", QVLoginMethodViewControllerNib},
            {"QVLoginViewController", QVLoginViewControllerNib},
            {"QVForgotPasswordViewController", QVForgotPasswordViewControllerNib},
            {"QVPasswordResetViewController", QVPasswordResetViewControllerNib},
            {"QVLoginLinkAccountsViewController", QVLoginLinkAccountsViewControllerNib},
            {"QVAccountCreatedViewController", QVAccountCreatedViewControllerNib},
            {"QVRegistrationViewController", QVRegistrationViewControllerNib},
            {"QVLoginCompleteAccountViewController", QVLoginCompleteAccountViewControllerNib},
            {"QVExistingAccountViewController", QVExistingAccountViewControllerNib},
            {"QVLaunchViewController", QVLaunchViewControllerNib},
            {"QVLoadingAnimationView", QVLoadingAnimationViewNib},
            {"QVLoadingBarView", QVLoadingBarViewNib},
            {"QVLoadingView", QVLoadingViewNib},
            {"QVNotificationAlertViewController", QVNotificationAlertViewControllerNib},
            {"QVPlayerLoadingView", QVPlayerLoadingViewNib},
            {"QVPlayerViewController", QVPlayerViewControllerNib},
            {"QVRefreshingView", QVRefreshingViewNib},
            {"QVAdCell", QVAdCellNib},
            {"QVEpisodeMoreInfoViewController", QVEpisodeMoreInfoViewControllerNib},
            {"QVShowSynopsisViewController", QVShowSynopsisViewControllerNib},
            {"QVShowViewController", QVShowViewControllerNib},
            {"QVEpisodeView", QVEpisodeViewNib},
            {"QVEpisodeView~ipad", QVEpisodeViewPadNib},
            {"QVShowEpisodeCollectionViewCell", QVShowEpisodeCollectionViewCellNib},
            {"QVShowEpisodesCollectionViewCell", QVShowEpisodesCollectionViewCellNib},
            {"QVShowExtraCollectionViewCell", QVShowExtraCollectionViewCellNib},
            {"QVShowExtrasCollectionViewCell", QVShowExtrasCollectionViewCellNib},
            {"QVShowHeroCollectionViewCell", QVShowHeroCollectionViewCellNib},
            {"QVShowMoreEpisodesCollectionViewCell", QVShowMoreEpisodesCollectionViewCellNib},
            {"QVSettingsContainerViewController", QVSettingsContainerViewControllerNib},
            {"QVSettingsTableViewCell", QVSettingsTableViewCellNib},
            {"QVSettingsViewController", QVSettingsViewControllerNib},
            {"QVTableSectionHeaderView", QVTableSectionHeaderViewNib},
            {"QVVideoPlayerUpNextController", QVVideoPlayerUpNextControllerNib},
            {"QVVideoPlayerUpNextRecommendationCell", QVVideoPlayerUpNextRecommendationCellNib},
        };
        // Each pair is bound by reference and registered in table order, so when two entries
        // shared a name, the later call would be the one made last.
        for (const auto& [name, builder] : nibs) {
            UINib::registerNib(name, builder);
        }
        // The value only exists to drive the static's one-time initialisation; nothing reads it
        // except the cast that silences the unused-variable warning.
        return true;
    }();
    (void)registered;
}
