/*
 * Drives the e-mail sign-in steps of a presented prelogin flow against the identity test server,
 * typing as a keyboard would and pressing each step's action. Before each test Ada's account is
 * registered, the session is cleared and the flow is presented on the log-in stack. Steps are
 * opened through the navigation controller's navigate calls and read back with topStep. Each is
 * then checked by its banner text, its action button, the server's request counts and mails, and
 * the analytics names the pipeline recorded.
 */
#include <gtest/gtest.h>

#include "app/Controllers/Prelogin/QVAccountCreatedViewController.h"
#include "app/Controllers/Prelogin/QVForgotPasswordViewController.h"
#include "app/Controllers/Prelogin/QVLoginCompleteAccountViewController.h"
#include "app/Controllers/Prelogin/QVLoginLinkAccountsViewController.h"
#include "app/Controllers/Prelogin/QVLoginViewController.h"
#include "app/Controllers/Prelogin/QVPasswordResetViewController.h"
#include "app/Controllers/Prelogin/QVPreloginLandingViewController.h"
#include "app/Controllers/Prelogin/QVRegistrationViewController.h"
#include "app/Models/Prelogin/QVUserLogin.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "platform/foundation/NSBundle.h"
#include "platform/identity/IdentityService.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/testing/Keyboard.h"
#include "tests/app/Controllers/Prelogin/PreloginFlow.h"
#include "tests/platform/identity/support/IdentityTestServer.h"

namespace lumora::test {
namespace {

// The e-mail log-in, forgot-password, reset-sent and link-accounts steps against the
// devserver's identity API.
class QVPreloginEmailStepsTest : public ScreenTest {
  protected:
    // Members are built before this body runs, so the server and the flow already exist here.
    // Clearing the session makes the flow start signed out. The log-in stack then replaces the
    // onboarding card, and one frame is advanced so the tests find it laid out.
    QVPreloginEmailStepsTest() {
        IdentityTestServer::registerAccount("ada@lumora.test");
        IdentityService::setSession(std::nullopt);
        flow.present();
        flow.navigation->navigateToLoginFlowReplacingStack(false);
        flow.advance();
    }

    // Types into the row's text field, as a finger and keyboard would.
    static void typeInto(const std::shared_ptr<QVPreloginField>& row, const std::string& text) {
        // Focusing the field first is what sends Keyboard::type's keystrokes to this row rather
        // than to whichever field held focus before.
        row->textField()->becomeFirstResponder();
        Keyboard::type(text);
    }

    // Presses the step's action and lets its request come back.
    template <class Step>
    void submit(const std::shared_ptr<Step>& step) {
        // runUntil waits until the step's view takes touches again, which this helper treats as
        // its request having come back. The half second after that lets a push or a banner settle
        // before anything is checked.
        step->baseButtonAction();
        runUntil([&] { return step->view()->userInteractionEnabled; });
        flow.advance(0.5);
    }

    // Pushes the e-mail log-in unanimated and gives it half a second. It returns null when the top
    // card's content is not a QVLoginViewController, so callers assert on it before use.
    std::shared_ptr<QVLoginViewController> openLogin() {
        flow.navigation->navigateToEmailLoginWithAnimation(false);
        flow.advance(0.5);
        return flow.topStep<QVLoginViewController>();
    }

    // Follows the banner's weak references and gives an empty string when the view, its label or
    // the text is gone, so a missing banner fails the comparison with a localized message instead
    // of crashing.
    static std::string bannerText(const QVPreloginErrorBanner& banner) {
        const auto view = banner.view.lock();
        const auto label = view ? view->alertLabel.lock() : nullptr;
        return label ? label->text().value_or("") : "";
    }

    // Whether a view under `root` is drawn away from where it is laid out, or at another size.
    static bool anyDrawnAway(const UIView& root) {
        // The presentation layer holds what is on screen mid-animation, and the layer itself holds
        // where the view is laid out. Any difference in position or size means an animation is
        // still moving the view. The walk is depth-first and stops at the first such view.
        const auto drawn = root.layer()->presentation();
        if (drawn.position != root.layer()->position ||
            drawn.bounds.size != root.layer()->bounds.size) {
            return true;
        }
        for (const auto& subview : root.subviews()) {
            if (anyDrawnAway(*subview)) {
                return true;
            }
        }
        return false;
    }

    // Declared before flow, so it is constructed first and destroyed last, and the server is still
    // up while the flow tears down.
    IdentityTestServer identity;
    PreloginFlow flow{*this};
};

// Opening log-in focuses the e-mail row, and the action button stays off until both rows hold
// acceptable input.
TEST_F(QVPreloginEmailStepsTest, LogInStartsOnTheEmailRowWithTheButtonOff) {
    const auto step = openLogin();
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->emailFieldView.lock()->textField()->isFirstResponder());
    EXPECT_FALSE(flow.topCard()->actionButton.lock()->isEnabled());
    // The keyboard it raised shows the way to a forgotten password, and the rows keep their
    // height in a card taller than they need.
    EXPECT_EQ(step->forgotPasswordLabel.lock()->alpha(), 1);
    EXPECT_EQ(step->passwordFieldView.lock()->frame().size.height,
              step->emailFieldView.lock()->frame().size.height);
    // White space is no password.
    typeInto(step->emailFieldView.lock(), "ada@lumora.test");
    typeInto(step->passwordFieldView.lock(), "   ");
    EXPECT_FALSE(flow.topCard()->actionButton.lock()->isEnabled());
}

// A log-in with the server's password dismisses the whole flow from the launch screen and records
// one success event.
TEST_F(QVPreloginEmailStepsTest, LogInWithTheRightPasswordDismissesTheFlow) {
    const auto step = openLogin();
    typeInto(step->emailFieldView.lock(), "ada@lumora.test");
    typeInto(step->passwordFieldView.lock(), IdentityTestServer::kPassword);
    EXPECT_TRUE(flow.topCard()->actionButton.lock()->isEnabled());
    submit(step);
    // Gives the dismissal a further second before the test checks that the launch screen presents
    // nothing.
    flow.advance(1);
    EXPECT_EQ(flow.launchScreen->presentedViewController(), nullptr);
    EXPECT_EQ(PreloginFlow::sent("prelogin-login-success"), 1);
}

// One rejected log-in: the localization key of the banner it should show, and whether the request
// reaches the server.
struct LoginFaultCase {
    const char* name;
    const char* email;
    const char* password;
    const char* banner;
    bool sent;
};

class QVLoginFaultTest : public QVPreloginEmailStepsTest,
                         public testing::WithParamInterface<LoginFaultCase> {};

TEST_P(QVLoginFaultTest, ShowsItsBannerAndMarksTheRows) {
    const auto& fault = GetParam();
    const auto step = openLogin();
    // Taken as a difference, so only the requests made by this submit are counted.
    const auto callsBefore = identity.requestCount("accounts.login");
    typeInto(step->emailFieldView.lock(), fault.email);
    typeInto(step->passwordFieldView.lock(), fault.password);
    submit(step);
    // In every case the login step shows an error banner, and the flow stays presented over the
    // launch screen.
    EXPECT_TRUE(step->isErrorMessageDisplayed());
    EXPECT_EQ(bannerText(step->errorBanner), NSLocalizedString(fault.banner));
    EXPECT_EQ(identity.requestCount("accounts.login") - callsBefore, fault.sent ? 1u : 0u);
    EXPECT_EQ(PreloginFlow::sent("prelogin-login-failure"), fault.sent ? 1 : 0);
    EXPECT_NE(flow.launchScreen->presentedViewController(), nullptr);
}

// An address without a dot and a five-character password are stopped before any request is made. A
// wrong password and an unknown user both reach the server and get the same generic banner. The
// lambda names each instance after its case, e.g.
// Faults/QVLoginFaultTest.ShowsItsBannerAndMarksTheRows/WrongPassword.
INSTANTIATE_TEST_SUITE_P(
    Faults, QVLoginFaultTest,
    testing::Values(LoginFaultCase{"NoDot", "ada@lumora", "lumora-1",
                                   "QVPrelogin.Registration.Error.Email", false},
                    LoginFaultCase{"ShortPassword", "ada@lumora.test", "abcde",
                                   "QVPrelogin.Registration.Error.Password.Short", false},
                    LoginFaultCase{"WrongPassword", "ada@lumora.test", "not the password",
                                   "QVPrelogin.Login.Error", true},
                    LoginFaultCase{"UnknownUser", "nobody@lumora.test", "whatever1",
                                   "QVPrelogin.Login.Error", true}),
    [](const testing::TestParamInfo<LoginFaultCase>& info) { return info.param.name; });

// Signing in with an incomplete account leads to the complete-account step, which carries the
// token and the partial profile, and the log-in step shows no banner.
TEST_F(QVPreloginEmailStepsTest, AnIncompleteAccountAtLogInGoesOnToBeCompleted) {
    // An account without names or birth year: the service answers with a registration token.
    IdentityTestServer::registerIncompleteAccount("half@lumora.test", {{"firstName", "Half"}});
    const auto step = openLogin();
    typeInto(step->emailFieldView.lock(), "half@lumora.test");
    typeInto(step->passwordFieldView.lock(), IdentityTestServer::kPassword);
    submit(step);
    const auto complete = flow.topStep<QVLoginCompleteAccountViewController>();
    ASSERT_NE(complete, nullptr);
    EXPECT_FALSE(complete->registrationToken.empty());
    ASSERT_NE(complete->incompleteUserProfile, nullptr);
    EXPECT_FALSE(step->isErrorMessageDisplayed());
}

TEST_F(QVPreloginEmailStepsTest, ACompleteAccountAnswerWithoutAProfileOpensAnEmptyOne) {
    // An empty token and a null profile still open the step, and the step then holds a profile
    // whose email is unset.
    flow.navigation->navigateToCompleteAccountFlowWithRegistrationToken("", nullptr);
    flow.advance();
    const auto complete = flow.topStep<QVLoginCompleteAccountViewController>();
    ASSERT_NE(complete, nullptr);
    ASSERT_NE(complete->incompleteUserProfile, nullptr);
    EXPECT_FALSE(complete->incompleteUserProfile->email);
}

// An address typed with spaces on both sides is sent trimmed. The reset-sent step shows it without
// the spaces, and the server records exactly one mail to it, with a token in its reset link.
TEST_F(QVPreloginEmailStepsTest, PasswordResetSendsTheTrimmedAddressAndTheServerRecordsTheMail) {
    flow.navigation->navigateToForgotPasswordFlow();
    flow.advance();
    const auto step = flow.topStep<QVForgotPasswordViewController>();
    ASSERT_NE(step, nullptr);
    EXPECT_FALSE(flow.topCard()->actionButton.lock()->isEnabled());
    typeInto(step->emailFieldView.lock(), "  ada@lumora.test ");
    EXPECT_TRUE(flow.topCard()->actionButton.lock()->isEnabled());
    submit(step);
    const auto sent = flow.topStep<QVPasswordResetViewController>();
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->emailAddress, "ada@lumora.test");
    // The lookup uses a differently cased address yet still expects the mail, so the server's mail
    // log must match addresses regardless of case.
    const auto mails = identity.api().sentMails("ADA@lumora.test");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["to"], "ada@lumora.test");
    EXPECT_NE(mails[0]["resetLink"].get<std::string>().find("token="), std::string::npos);

    // Back to log in: a fresh two-card stack.
    sent->baseButtonAction();
    flow.advance();
    // The stack is not popped back to the log-in step but rebuilt, with the method choice on top.
    EXPECT_EQ(flow.navigation->viewControllers().size(), 2u);
    EXPECT_NE(flow.topStep<QVPreloginMethodChoiceViewController>(), nullptr);
}

// An unknown address gets the reset-password banner, and the server sends no mail.
TEST_F(QVPreloginEmailStepsTest, PasswordResetForAnUnknownAddressShowsItsBanner) {
    flow.navigation->navigateToForgotPasswordFlow();
    flow.advance();
    const auto step = flow.topStep<QVForgotPasswordViewController>();
    typeInto(step->emailFieldView.lock(), "nobody@lumora.test");
    submit(step);
    EXPECT_EQ(bannerText(step->errorBanner),
              NSLocalizedString("QVPrelogin.ResetPassword.Error.Email"));
    EXPECT_TRUE(identity.api().sentMails("nobody@lumora.test").empty());
    // Clearing the address turns the button off.
    step->emailFieldView.lock()->textField()->becomeFirstResponder();
    for (int i = 0; i < 20; ++i) {
        Keyboard::pressDelete();
    }
    EXPECT_FALSE(flow.topCard()->actionButton.lock()->isEnabled());
}

// A social sign-in whose e-mail matches Ada's account is refused with a link token. With that
// token the link-accounts step asks for her password: a wrong one marks the row incorrect, and the
// right one opens the account-created step.
TEST_F(QVPreloginEmailStepsTest, LinkingASocialIdentityToAnExistingAccount) {
    // A social sign-in meets Ada's address: the service hands out a link token.
    const auto social = IdentityTestServer::call(
        "accounts.socialLogin",
        {{"provider", "facebook"},
         {"socialIdentity", {{"providerUID", "fb-ada"}, {"email", "ada@lumora.test"}}}});
    // The token arrives inside the error's userInfo, so a call that succeeds stops the test here.
    ASSERT_TRUE(social.error);
    const std::string token = social.error->userInfo.value("regToken", "");
    ASSERT_FALSE(token.empty());

    flow.navigation->navigateToLinkAccountsFlowWithExistingLoginID("ada@lumora.test", token);
    flow.advance();
    const auto step = flow.topStep<QVLoginLinkAccountsViewController>();
    ASSERT_NE(step, nullptr);
    typeInto(step->passwordFieldView.lock(), "wrong one");
    submit(step);
    EXPECT_EQ(bannerText(step->errorBanner),
              NSLocalizedString("QVPrelogin.LinkAccounts.Error.Password"));
    EXPECT_EQ(step->passwordFieldView.lock()->state(), QVPreloginFieldState::Incorrect);

    // Cleared first, or the right password would be typed after the wrong one.
    step->passwordFieldView.lock()->textField()->setText(std::nullopt);
    typeInto(step->passwordFieldView.lock(), IdentityTestServer::kPassword);
    submit(step);
    const auto created = flow.topStep<QVAccountCreatedViewController>();
    ASSERT_NE(created, nullptr);
    // Expects the name the server holds for the account, the Facebook flag from the social
    // provider, and an account that is not yet verified.
    EXPECT_EQ(created->name, "Ada");
    EXPECT_TRUE(created->isFacebookRegistration);
    EXPECT_FALSE(created->isVerified);
}

TEST_F(QVPreloginEmailStepsTest, TheLogInAndRegistrationFormsOpenWithTheirRowsInPlace) {
    // Their first frames: only what the steps fade moves, nothing flies in from a corner.
    flow.navigation->navigateToEmailLoginWithAnimation(true);
    // Lays the window out without moving the clock, so anyDrawnAway sees the push's first frame.
    window->layoutIfNeeded();
    const auto login = flow.topStep<QVLoginViewController>();
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(anyDrawnAway(*login->view()));
    // Lets the log-in push finish before the registration push starts.
    flow.advance(0.5);

    flow.navigation->navigateToEmailRegistrationFlow();
    window->layoutIfNeeded();
    const auto form = flow.topStep<QVRegistrationViewController>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(anyDrawnAway(*form->view()));
}

}  // namespace
}  // namespace lumora::test
