/*
 * Exercises the email registration form, on its own and inside the complete-account step, against
 * the identity test server. It covers typing limits, tick rows, client-side faults that never
 * reach the server, server outcomes such as a taken address, and what the account-created step
 * does next. The fixture resets the shared app params, presents the flow at the registration step
 * and keeps the form. Helpers type by focusing a field first, fill a valid form, and submit by
 * pressing the step's button and running until the form takes touches again. Parameterised suites
 * repeat the cases over faults, devices and the two form modes.
 */
#include <gtest/gtest.h>

#include "app/Controllers/Prelogin/QVAccountCreatedViewController.h"
#include "app/Controllers/Prelogin/QVExistingAccountViewController.h"
#include "app/Controllers/Prelogin/QVLoginCompleteAccountViewController.h"
#include "app/Controllers/Prelogin/QVLoginLinkAccountsViewController.h"
#include "app/Controllers/Prelogin/QVRegistrationViewController.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/foundation/NSBundle.h"
#include "platform/identity/IdentityService.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/FloatLabelTextField.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/testing/Finger.h"
#include "platform/ui/testing/Keyboard.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/Models/QVAppParams.h"
#include "tests/app/Controllers/Prelogin/PreloginFlow.h"
#include "tests/platform/identity/support/IdentityTestServer.h"

namespace lumora::test {
namespace {

// The registration form in both modes, against the devserver's identity API.
class QVRegistrationTest : public ScreenTest {
  protected:
    // The device defaults to a phone; the banner suite passes its own. App params are reset on
    // both ends, so a test that turns on full registration does not carry into the next one.
    explicit QVRegistrationTest(const DeviceProfile& device = DeviceProfile::phone())
        : ScreenTest(device) {
        QVAppParamsHelper::resetSharedInstance();
        flow.present();
        flow.navigation->navigateToEmailRegistrationFlow();
        flow.advance(0.5);
        form = flow.topStep<QVRegistrationViewController>();
    }
    ~QVRegistrationTest() override { QVAppParamsHelper::resetSharedInstance(); }

    static void typeInto(const std::shared_ptr<UITextField>& field, const std::string& text) {
        // Keyboard::type names no field, so the field is focused first.
        field->becomeFirstResponder();
        Keyboard::type(text);
    }
    // Fills every row with values that pass the form's checks, unless the caller passes a faulty
    // email, postcode or password. Gender is left unchosen.
    void fillValidForm(const std::string& email, const std::string& postcode = "",
                       const std::string& password = "lumora-nora-3") {
        typeInto(form->emailAddressFieldView.lock()->textField(), email);
        typeInto(form->firstNameTextField.lock(), "Nora");
        typeInto(form->lastNameTextField.lock(), "Newman");
        typeInto(form->passwordFieldView.lock()->textField(), password);
        // Birth year takes no typed text; the fill only focuses it and moves on.
        form->birthYearFieldView.lock()->textField()->becomeFirstResponder();
        typeInto(form->postcodeTextField.lock(), postcode);
        // The keyboard is dismissed before terms are ticked, so no field is focused when the
        // button state is read.
        form->dismissKeyboard();
        form->setAcceptsTermsAndConditions(true);
    }
    // The top card's action button is the one that submits the step.
    bool buttonEnabled() const { return flow.topCard()->actionButton.lock()->isEnabled(); }
    void submit(const std::shared_ptr<QVBasePreloginViewController>& step) {
        step->baseButtonAction();
        // The form refuses touches while its request is out, so waiting for touches to come back
        // waits out the request. The half second then lets any banner or push animate.
        runUntil([&] { return form->view()->userInteractionEnabled; });
        flow.advance(0.5);
    }
    std::string bannerText() const {
        const auto label = form->errorBanner.view.lock()->alertLabel.lock();
        // Empty when the banner label holds no text.
        return label->text().value_or("");
    }
    // Half's account, left incomplete with the first name and birth year known, opened to be
    // completed.
    std::shared_ptr<QVLoginCompleteAccountViewController> completeHalfsAccount() {
        auto profile = std::make_shared<QVUserProfile>();
        profile->email = "half@lumora.test";
        profile->firstName = "Half";
        profile->birthYear = 1980;
        // The incomplete account is registered on the server so the token is real, and a matching
        // local profile is passed to the step.
        const std::string token = IdentityTestServer::registerIncompleteAccount(
            "half@lumora.test", {{"firstName", "Half"}, {"birthYear", 1980}});
        flow.navigation->navigateToCompleteAccountFlowWithRegistrationToken(token, profile);
        flow.advance(0.5);
        return flow.topStep<QVLoginCompleteAccountViewController>();
    }
    // Scrolls `view` into sight in the form, then taps it.
    void tapInForm(const std::shared_ptr<UIView>& view) {
        const auto scrollView = form->containingScrollView.lock();
        // The view's bounds are converted into the scroll view's content coordinates so
        // scrollRectToVisible can bring it up without animation. One advance lays it out before
        // the tap.
        scrollView->scrollRectToVisible(scrollView->convertRectFromView(view->bounds(), view.get()),
                                        false);
        flow.advance();
        EXPECT_EQ(Finger::tapView(*view), TapOutcome::Delivered);
    }
    static std::string imageName(const std::weak_ptr<UIImageView>& view) {
        const auto image = view.lock()->image();
        // The name of the shown image, or empty when there is no image or it has no name.
        return image ? image->name().value_or("") : "";
    }

    IdentityTestServer identity;
    PreloginFlow flow{*this};
    std::shared_ptr<QVRegistrationViewController> form;
};

TEST_F(QVRegistrationTest, ANewFormStartsOnTheEmailWithTheConsentsGiven) {
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->emailAddressFieldView.lock()->textField()->isFirstResponder());
    // Terms start unticked while newsletter and sharing start given, and the button stays off.
    EXPECT_FALSE(form->acceptsTermsAndConditions());
    EXPECT_TRUE(form->userProfile->subscribeToNewsletter);
    EXPECT_TRUE(form->userProfile->agreeShareInformation);
    EXPECT_FALSE(buttonEnabled());
}

TEST_F(QVRegistrationTest, TypingRules) {
    const auto first = form->firstNameTextField.lock();
    // 64 characters is the first name's cap, so a 65th is dropped.
    typeInto(first, std::string(64, 'a'));
    Keyboard::type("b");
    EXPECT_EQ(first->text().size(), 64u);
    const auto postcode = form->postcodeTextField.lock();
    typeInto(postcode, "12");
    // The postcode takes digits only and at most four: the 'a' is refused, the '5' after 1234 is
    // dropped, and the profile follows the field.
    Keyboard::type("a");
    EXPECT_EQ(postcode->text(), "12");
    Keyboard::type("34");
    Keyboard::type("5");
    EXPECT_EQ(postcode->text(), "1234");
    EXPECT_EQ(form->userProfile->postcode, "1234");
    // A paste that holds a letter is refused as a whole.
    EXPECT_FALSE(form->shouldChangeCharactersInRange(*postcode, {0, 4}, "12a"));
}

TEST_F(QVRegistrationTest, RegistersAndOpensTheAccountCreatedStep) {
    fillValidForm("nora@lumora.test");
    EXPECT_TRUE(buttonEnabled());
    submit(form);
    const auto created = flow.topStep<QVAccountCreatedViewController>();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->name, "Nora");
    EXPECT_FALSE(created->isFacebookRegistration);
    // The created step hides its back button, so the flow cannot return to the form.
    EXPECT_TRUE(flow.topCard()->backButton.lock()->isHidden());
    // The account exists with the password typed.
    IdentityService::setSession(std::nullopt);
    EXPECT_FALSE(IdentityTestServer::call("accounts.login", {{"loginID", "nora@lumora.test"},
                                                             {"password", "lumora-nora-3"}})
                     .error);
}

// One client-side fault: the case name, the email and postcode that cause it, and the localisation
// key of the expected banner text.
struct SubmitFaultCase {
    const char* name;
    const char* email;
    const char* postcode;
    const char* banner;
};

class QVRegistrationFaultTest : public QVRegistrationTest,
                                public testing::WithParamInterface<SubmitFaultCase> {};

TEST_P(QVRegistrationFaultTest, ShowsItsBannerAndSendsNothing) {
    const auto& fault = GetParam();
    fillValidForm(fault.email, fault.postcode);
    ASSERT_TRUE(buttonEnabled());
    // The server's call count is taken before submitting; an equal count afterwards means the form
    // caught the fault before any request.
    const auto calls = identity.calls().size();
    submit(form);
    EXPECT_EQ(bannerText(), NSLocalizedString(fault.banner));
    EXPECT_EQ(identity.calls().size(), calls);
}

INSTANTIATE_TEST_SUITE_P(Faults, QVRegistrationFaultTest,
                         testing::Values(SubmitFaultCase{"EmailWithoutDot", "nora@lumora", "",
                                                         "QVPrelogin.Registration.Error.Email"},
                                         SubmitFaultCase{"ShortPostcode", "nora@lumora.test", "123",
                                                         "QVPrelogin.Registration.Error.Postcode"}),
                         [](const testing::TestParamInfo<SubmitFaultCase>& info) {
                             return info.param.name;
                         });

// A device to run the banner test on, and whether the postcode row is expected in sight there.
struct BannerDevice {
    const char* name;
    DeviceProfile device;
    // Whether the banner and the postcode's row fit in the form's visible area together.
    bool bothFit;
};

// Lets gtest print the parameter by its name.
void PrintTo(const BannerDevice& device, std::ostream* out) {
    *out << device.name;
}

class QVRegistrationBannerTest : public QVRegistrationTest,
                                 public testing::WithParamInterface<BannerDevice> {
  protected:
    // GetParam is available in the constructor, so each case builds its fixture on its own device.
    QVRegistrationBannerTest() : QVRegistrationTest(GetParam().device) {}
};

// The banner takes the form to its top, then a faulty postcode low in the form is brought into
// sight with it (not left under the card's button), but never at the cost of the message: after
// a mended password fault, on a small phone the banner stays in sight and the row does not.
TEST_P(QVRegistrationBannerTest, TheMessageStaysInSightWithTheMarkedRowWhereBothFit) {
    // A five-character password gives the short-password fault first.
    fillValidForm("nora@lumora.test", "", "nora5");
    submit(form);
    ASSERT_EQ(bannerText(), NSLocalizedString("QVPrelogin.Registration.Error.Password.Short"));
    // Appended to the existing password, which mends it.
    typeInto(form->passwordFieldView.lock()->textField(), "-mended");
    const auto postcode = form->postcodeTextField.lock();
    // Two digits leave the postcode short, so the second submit stops on the postcode.
    typeInto(postcode, "12");
    postcode->resignFirstResponder();
    submit(form);
    // The banner opens, then the form scrolls.
    flow.advance(0.5);
    ASSERT_EQ(bannerText(), NSLocalizedString("QVPrelogin.Registration.Error.Postcode"));

    const auto scrollView = form->containingScrollView.lock();
    ASSERT_NE(scrollView, nullptr);
    // The visible area is the bounds, which sit at the content offset, minus the content insets.
    const CGRect visible = UIEdgeInsetsInsetRect(scrollView->bounds(), scrollView->contentInset);
    const auto inSight = [&](const UIView& view) {
        // A view counts as in sight only when its whole height lies within that area.
        const CGRect rect = scrollView->convertRectFromView(view.bounds(), &view);
        return CGRectGetMinY(rect) >= CGRectGetMinY(visible) &&
               CGRectGetMaxY(rect) <= CGRectGetMaxY(visible);
    };
    EXPECT_TRUE(inSight(*form->errorBanner.view.lock()))
        << "offset " << scrollView->contentOffset().y << " of " << scrollView->contentSize().height;
    EXPECT_EQ(inSight(*postcode->superview()), GetParam().bothFit);
}

// The small phone expects only the banner in sight; the regular phone and the landscape pad fit
// both.
INSTANTIATE_TEST_SUITE_P(
    Devices, QVRegistrationBannerTest,
    testing::Values(
        BannerDevice{"SmallPhone", smallPhone(), false},
        BannerDevice{"Phone", regularPhone(), true},
        BannerDevice{"Pad", DeviceProfile::pad().turnedTo(UIInterfaceOrientation::LandscapeRight),
                     true}),
    [](const testing::TestParamInfo<BannerDevice>& info) { return std::string(info.param.name); });

TEST_F(QVRegistrationTest, ATakenAddressOpensTheExistingAccountStepWithoutAnAction) {
    IdentityTestServer::registerAccount("taken@lumora.test");
    // The session left by registering the taken account is cleared before the form submits.
    IdentityService::setSession(std::nullopt);
    fillValidForm("taken@lumora.test");
    submit(form);
    EXPECT_NE(flow.topStep<QVExistingAccountViewController>(), nullptr);
    // Being sent to the existing-account step is not counted as a failure.
    EXPECT_EQ(PreloginFlow::sent("prelogin-registration-failure"), 0);
}

TEST_F(QVRegistrationTest, UnderAgeShowsNothing) {
    fillValidForm("young@lumora.test");
    // The birth year is set on the profile directly, after filling, so the form stays on top and
    // shows no banner.
    form->userProfile->birthYear = 2010;
    submit(form);
    EXPECT_FALSE(form->isErrorMessageDisplayed());
    EXPECT_EQ(flow.topStep<QVRegistrationViewController>(), form);
}

TEST_F(QVRegistrationTest, ANetworkFailureCountsAndShowsTheGeneralBanner) {
    fillValidForm("nora@lumora.test");
    // Reachability is off only for the submit and is restored before the checks.
    NetworkReachabilityManager::sharedManager().setReachable(false);
    submit(form);
    NetworkReachabilityManager::sharedManager().setReachable(true);
    EXPECT_EQ(bannerText(), NSLocalizedString("QVPrelogin.Error.General"));
    EXPECT_EQ(PreloginFlow::sent("prelogin-registration-failure"), 1);
}

TEST_F(QVRegistrationTest, TickRowsShowWhatATapChose) {
    // The radios: one of the two, or neither once the chosen one is tapped again.
    struct RadioStep {
        std::weak_ptr<UIView> region;
        QVUserGender gender;
        const char* female;
        const char* male;
        const char* icon;
    };
    // The steps run in order on one form: female, then male, then male again, which clears the
    // choice and turns the row icon back to normal.
    for (const RadioStep& step :
         {RadioStep{form->femaleGenderTouchRegion, QVUserGender::Female, "btn_radio_checked",
                    "btn_radio_unchecked", "ic_completed_gender"},
          RadioStep{form->maleGenderTouchRegion, QVUserGender::Male, "btn_radio_unchecked",
                    "btn_radio_checked", "ic_completed_gender"},
          RadioStep{form->maleGenderTouchRegion, QVUserGender::Unknown, "btn_radio_unchecked",
                    "btn_radio_unchecked", "ic_normal_gender"}}) {
        tapInForm(step.region.lock());
        EXPECT_EQ(form->selectedGender(), step.gender);
        EXPECT_EQ(imageName(form->femaleGenderImageView), step.female);
        EXPECT_EQ(imageName(form->maleGenderImageView), step.male);
        EXPECT_EQ(imageName(form->genderImageView), step.icon);
    }

    // The check boxes: each tap turns its consent over, box and profile alike.
    struct CheckboxRow {
        const char* name;
        std::weak_ptr<UIView> region;
        std::weak_ptr<UIImageView> box;
        // The getter that reports the row's consent.
        bool (QVRegistrationViewController::*given)() const;
    };
    for (const CheckboxRow& row :
         {CheckboxRow{"terms", form->termsAndConditionsTouchRegion,
                      form->termsAndConditionsImageView,
                      &QVRegistrationViewController::acceptsTermsAndConditions},
          CheckboxRow{"newsletter", form->newsletterTouchRegion, form->newsletterImageView,
                      &QVRegistrationViewController::receivesNewsletter},
          CheckboxRow{"share", form->shareInformationTouchRegion, form->shareInformationImageView,
                      &QVRegistrationViewController::agreeShareInformation}}) {
        // Two taps per row, so each row ends as it started: terms start off, newsletter and share
        // start given.
        for (int tap = 0; tap < 2; ++tap) {
            const bool before = (*form.*row.given)();
            tapInForm(row.region.lock());
            EXPECT_EQ((*form.*row.given)(), !before) << row.name;
            // The box shows the opposite of the value before the tap.
            EXPECT_EQ(imageName(row.box),
                      before ? "btn_checkbox_unchecked" : "btn_checkbox_checked")
                << row.name;
        }
    }
}

TEST_F(QVRegistrationTest, GenderIsRequiredWithFullRegistrationAndTogglesOff) {
    auto params = std::make_shared<QVAppParams>();
    params->fullRegistration = true;
    QVAppParamsHelper::sharedInstance()->setAppParams(params);
    // Full registration must be set before the form is built, so the flow opens the registration
    // step again and the fixture's form is replaced.
    flow.navigation->navigateToEmailRegistrationFlow();
    flow.advance(0.5);
    form = flow.topStep<QVRegistrationViewController>();
    // The optional marker on gender is hidden because gender is required.
    EXPECT_TRUE(form->genderOptionalLabel.lock()->isHidden());
    fillValidForm("nora@lumora.test");
    EXPECT_FALSE(buttonEnabled());
    tapInForm(form->femaleGenderTouchRegion.lock());
    EXPECT_TRUE(buttonEnabled());
    EXPECT_EQ(imageName(form->genderImageView), "ic_completed_gender");
    // A second tap clears the gender, and the button turns off again.
    tapInForm(form->femaleGenderTouchRegion.lock());
    EXPECT_FALSE(buttonEnabled());
    // A banner closing leaves the icon as the choice says.
    typeInto(form->postcodeTextField.lock(), "123");
    EXPECT_FALSE(form->validateInitialFields());
    ASSERT_TRUE(form->isErrorMessageDisplayed());
    form->dismissKeyboard();
    EXPECT_FALSE(form->isErrorMessageDisplayed());
    EXPECT_EQ(imageName(form->genderImageView), "ic_normal_gender");
}

TEST_F(QVRegistrationTest, FinalisingCollapsesKnownRowsAndKeepsKnownValues) {
    const auto complete = completeHalfsAccount();
    ASSERT_NE(complete, nullptr);
    const auto expected =
        std::vector{QVRegistrationFieldTag::Password, QVRegistrationFieldTag::Email,
                    QVRegistrationFieldTag::Gender, QVRegistrationFieldTag::BirthYear};
    // The collapsed fields, in the order the step returns them.
    EXPECT_EQ(complete->fieldsToCollapse(), expected);
    form = complete->registrationVc;
    // Collapsed rows get height constants of zero; the name row keeps a positive one.
    EXPECT_EQ(form->passwordFieldHeightConstraint.lock()->constant(), 0);
    EXPECT_EQ(form->emailAddressFieldHeightConstraint.lock()->constant(), 0);
    EXPECT_GT(form->nameFieldHeightConstraint.lock()->constant(), 0);
    // The name row shows the known first name; only the last name is typed.
    EXPECT_EQ(form->firstNameTextField.lock()->text(), "Half");
    typeInto(form->lastNameTextField.lock(), "Made");
    form->dismissKeyboard();
    form->setAcceptsTermsAndConditions(true);
    EXPECT_EQ(form->userProfile->firstName, "Half");
    EXPECT_TRUE(buttonEnabled());
    // Submits through the complete step, not through the embedded form.
    complete->baseButtonAction();
    runUntil([&] { return flow.topStep<QVAccountCreatedViewController>() != nullptr; });
    flow.advance(0.5);
    const auto created = flow.topStep<QVAccountCreatedViewController>();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->name, "Half");
    EXPECT_TRUE(created->isFacebookRegistration);
}

TEST_F(QVRegistrationTest, AccountCreatedOpensHomeOnceTheViewerIsSignedIn) {
    fillValidForm("nora@lumora.test");
    submit(form);
    const auto created = flow.topStep<QVAccountCreatedViewController>();
    ASSERT_NE(created, nullptr);
    // The greeting uses the first name typed on the form.
    EXPECT_EQ(created->nameLabel.lock()->text(), "Welcome, Nora!");
    created->baseButtonAction();
    // One tap routes home at once.
    EXPECT_EQ(flow.router->dashboardRoutes, 1);
    // The card takes no second tap while the flow leaves.
    EXPECT_FALSE(flow.topCard()->view()->userInteractionEnabled);
    EXPECT_EQ(PreloginFlow::sent("prelogin-registration-success"), 1);
}

TEST_F(QVRegistrationTest, AccountCreatedDoesNothingForAViewerSignedOut) {
    // Opened straight from navigation, with no registration, so no one is signed in: the button
    // neither routes home nor locks the card.
    flow.navigation->navigateToAccountCreatedScreenWithName("Nora", false, false);
    flow.advance();
    const auto created = flow.topStep<QVAccountCreatedViewController>();
    ASSERT_NE(created, nullptr);
    created->baseButtonAction();
    EXPECT_EQ(flow.router->dashboardRoutes, 0);
    EXPECT_TRUE(flow.topCard()->view()->userInteractionEnabled);
}

// The viewer leaves the form while its request is out: the form is let go before the answer
// comes, and the answer opens nothing.
class QVRegistrationLeftTest : public QVRegistrationTest,
                               public testing::WithParamInterface<bool /* finalising */> {};

TEST_P(QVRegistrationLeftTest, AnAnswerAfterTheFormIsGoneDoesNothing) {
    std::shared_ptr<QVLoginCompleteAccountViewController> complete;
    // In finalising mode the form belongs to the complete step, so both references are dropped
    // below.
    if (GetParam()) {
        complete = completeHalfsAccount();
        ASSERT_NE(complete, nullptr);
        form = complete->registrationVc;
        typeInto(form->lastNameTextField.lock(), "Made");
        form->dismissKeyboard();
        form->setAcceptsTermsAndConditions(true);
    } else {
        fillValidForm("nora@lumora.test");
    }
    ASSERT_TRUE(buttonEnabled());
    // With the request out, the test drops its own references to the form and the complete step,
    // so that only the flow holds them.
    form->baseButtonAction();
    const std::weak_ptr<QVRegistrationViewController> left = form;
    form.reset();
    complete.reset();
    // The stack is replaced with animation, and the half second that follows is the transition
    // that releases the old card.
    flow.navigation->navigateToLoginFlowReplacingStack(true);
    // The clock moves on, the network standing: the transition lets the old card go.
    flow.advance(0.5);
    EXPECT_TRUE(left.expired());
    // settle must return true, and afterwards the stack holds only the two login steps.
    EXPECT_TRUE(settle());
    EXPECT_EQ(flow.stackOfSteps(), (std::vector<std::string>{"QVPreloginOnboardingViewController",
                                                             "QVLoginMethodViewController"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, QVRegistrationLeftTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Names the two cases by mode.
                             return info.param ? "Finalising" : "NewAccount";
                         });

}  // namespace
}  // namespace lumora::test
