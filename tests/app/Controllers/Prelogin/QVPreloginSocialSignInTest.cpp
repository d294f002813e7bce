/*
 * Drives the social sign-in buttons of the method-choice steps against the identity test server.
 * The social network's own step is replaced by a hook that only records its presenter and its
 * completion. The fixture presents the login flow with the login method step on top. A test taps a
 * social button, then calls finishSocialStep, which completes the oldest recorded step with a
 * chosen outcome and runs until something visible changes. Assertions then read the navigation
 * stack, the count of routes home, the analytics sent and whether the step is still loading.
 */
#include <gtest/gtest.h>

#include "app/Controllers/Prelogin/QVLoginCompleteAccountViewController.h"
#include "app/Controllers/Prelogin/QVLoginLinkAccountsViewController.h"
#include "app/Controllers/Prelogin/QVLoginMethodViewController.h"
#include "app/Controllers/Prelogin/QVPreloginLandingViewController.h"
#include "app/Views/QVLoadingAnimationView.h"
#include "platform/identity/IdentityService.h"
#include "shared/DataManagers/QVAccountDataManager.h"
#include "tests/app/Controllers/Prelogin/PreloginFlow.h"
#include "tests/platform/identity/support/IdentityTestServer.h"

namespace lumora::test {
namespace {

// The social sign-in of the method-choice steps against the devserver's identity API, with a
// social network step that the test finishes by hand.
class QVPreloginSocialSignInTest : public ScreenTest {
  protected:
    QVPreloginSocialSignInTest() {
        // The hook never finishes on its own: finish is parked in pending, and only
        // finishSocialStep calls it, so the test decides when and how each social step ends. It is
        // installed before the flow is presented.
        IdentityService::setSocialProviderStep(
            [this](const std::string&, const nlohmann::json&,
                   const std::shared_ptr<UIViewController>& presenter,
                   std::function<void(SocialProviderOutcome)> finish) {
                presenters.push_back(presenter);
                pending.push_back(std::move(finish));
            });
        flow.present();
        flow.navigation->navigateToLoginFlowReplacingStack(false);
        flow.advance();
        // Typed as the method-choice base so that a test can later point it at the landing step.
        step = flow.topStep<QVLoginMethodViewController>();
    }

    // Ends the oldest waiting social step with `outcome` and lets the sign-in settle.
    void finishSocialStep(const SocialProviderOutcome& outcome) {
        // Oldest first: the first recorded completion is the one finished.
        ASSERT_FALSE(pending.empty());
        auto finish = std::move(pending.front());
        pending.erase(pending.begin());
        // Snapshots are taken before finishing, so runUntil can tell any change apart from the
        // earlier state.
        const std::size_t stackBefore = flow.navigation->viewControllers().size();
        const auto names = PreloginFlow::analytics().size();
        finish(outcome);
        // Stops at the first sign that the outcome landed: a route home, a new social step (a
        // retry), a pushed or popped step, a new analytics event, or the step taking touches
        // again.
        runUntil([&] {
            return flow.router->dashboardRoutes > 0 || !pending.empty() ||
                   flow.navigation->viewControllers().size() != stackBefore ||
                   PreloginFlow::analytics().size() > names || step->view()->userInteractionEnabled;
        });
        // One more advance lets any transition started by that change run.
        flow.advance();
    }

    // All three must hold: the animation view exists, it has started, and the step refuses
    // touches.
    bool loading() const {
        return step->loadingAnimationView && step->loadingAnimationView->hasStarted &&
               !step->view()->userInteractionEnabled;
    }

    static nlohmann::json socialIdentity(const std::string& uid, const std::string& email) {
        // The payload a granted social step hands back; only the uid and email vary between tests.
        return {{"providerUID", uid},
                {"email", email},
                {"firstName", "Sam"},
                {"lastName", "Social"},
                {"birthYear", 1990}};
    }

    // Declared first, so the server is built before the flow and the step and torn down after
    // them.
    IdentityTestServer identity;
    PreloginFlow flow{*this};
    std::shared_ptr<QVPreloginMethodChoiceViewController> step;
    // Completions of social steps not yet finished, oldest first.
    std::vector<std::function<void(SocialProviderOutcome)>> pending;
    std::vector<std::shared_ptr<UIViewController>> presenters;
};

TEST_F(QVPreloginSocialSignInTest, ALinkedAccountSignsInAndGoesHome) {
    IdentityTestServer::registerAccount("sam@lumora.test");
    // Link the social identity to the account once, as the link step will.
    step->facebookButtonAction();
    finishSocialStep(SocialProviderOutcome::granted(socialIdentity("fb-sam", "sam@lumora.test")));
    const auto link = flow.topStep<QVLoginLinkAccountsViewController>();
    ASSERT_NE(link, nullptr);
    ASSERT_FALSE(IdentityTestServer::call("accounts.linkAccounts",
                                          {{"regToken", link->registrationToken},
                                           {"loginID", "sam@lumora.test"},
                                           {"password", IdentityTestServer::kPassword}})
                     .error);
    // Backs out of the link step to the method step for a second try.
    flow.topCard()->navigateBack();
    flow.advance();

    step->facebookButtonAction();
    EXPECT_TRUE(loading());
    // The social step is presented from the launch screen, not from the card.
    EXPECT_EQ(presenters.back(), flow.launchScreen);
    finishSocialStep(SocialProviderOutcome::granted(socialIdentity("fb-sam", "sam@lumora.test")));
    // One route home, one success event, and the loading state cleared.
    EXPECT_EQ(flow.router->dashboardRoutes, 1);
    EXPECT_EQ(PreloginFlow::sent("prelogin-login-success"), 1);
    EXPECT_FALSE(loading());
}

TEST_F(QVPreloginSocialSignInTest, AnAddressInUseLeadsToLinkingWithItsTokenAndAddress) {
    IdentityTestServer::registerAccount("taken@lumora.test");
    step->facebookButtonAction();
    finishSocialStep(SocialProviderOutcome::granted(socialIdentity("fb-1", "taken@lumora.test")));
    const auto link = flow.topStep<QVLoginLinkAccountsViewController>();
    ASSERT_NE(link, nullptr);
    // The link step carries both the address the server found taken and a fresh registration
    // token.
    EXPECT_EQ(link->existingLoginID, "taken@lumora.test");
    EXPECT_FALSE(link->registrationToken.empty());
    EXPECT_FALSE(loading());
}

TEST_F(QVPreloginSocialSignInTest, ANewIdentityIsAskedToCompleteItsAccount) {
    step->facebookButtonAction();
    finishSocialStep(SocialProviderOutcome::granted(socialIdentity("fb-new", "new@lumora.test")));
    const auto complete = flow.topStep<QVLoginCompleteAccountViewController>();
    ASSERT_NE(complete, nullptr);
    EXPECT_FALSE(complete->registrationToken.empty());
    ASSERT_NE(complete->incompleteUserProfile, nullptr);
    EXPECT_EQ(complete->incompleteUserProfile->email, "new@lumora.test");
    // No account exists yet, so nothing routes home.
    EXPECT_EQ(flow.router->dashboardRoutes, 0);
}

TEST_F(QVPreloginSocialSignInTest, CancellingShowsNothingAndGivesTheStepBack) {
    step->facebookButtonAction();
    finishSocialStep(SocialProviderOutcome::cancelled());
    // The stack still holds only the onboarding step and the method step.
    EXPECT_EQ(flow.navigation->viewControllers().size(), 2u);
    EXPECT_FALSE(loading());
    EXPECT_EQ(PreloginFlow::sent("prelogin-login-failure"), 0);
}

TEST_F(QVPreloginSocialSignInTest, OtherFailuresAreCountedByDirectionAndShowNothing) {
    step->facebookButtonAction();
    finishSocialStep(SocialProviderOutcome::failed(500001));
    EXPECT_EQ(PreloginFlow::sent("prelogin-login-failure"), 1);
    EXPECT_FALSE(loading());

    // The same failure from the landing step is counted under registration, not login.
    flow.navigation->navigateToLandingFlow();
    flow.advance();
    const auto landing = flow.topStep<QVPreloginLandingViewController>();
    landing->facebookButtonAction();
    // step now names the landing step, so loading() and finishSocialStep's touch check read it.
    step = landing;
    finishSocialStep(SocialProviderOutcome::failed(500001));
    EXPECT_EQ(PreloginFlow::sent("prelogin-registration-failure"), 1);
}

TEST_F(QVPreloginSocialSignInTest, AnInvalidSessionRetriesAndStaysLoadingUntilTheRetryEnds) {
    step->facebookButtonAction();
    // After this failure code the step starts a second social attempt by itself, which shows as a
    // new pending completion.
    finishSocialStep(SocialProviderOutcome::failed(403001));
    // The second attempt waits on the social network: the step still takes no touches.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(loading());
    // Cancelling the retry is what clears the loading state.
    finishSocialStep(SocialProviderOutcome::cancelled());
    EXPECT_FALSE(loading());
}

}  // namespace
}  // namespace lumora::test
