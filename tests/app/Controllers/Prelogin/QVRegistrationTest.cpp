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
#include "platform/foundation/RunLoop.h"
#include "platform/identity/IdentityService.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/FloatLabelTextField.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/testing/Keyboard.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/Models/QVAppParams.h"
#include "tests/app/Controllers/Prelogin/PreloginFlowHarness.h"
#include "tests/platform/identity/support/IdentityTestServer.h"

namespace lumora::test {
namespace {

// The registration form in both modes, against the devserver's identity API.
class QVRegistrationTest : public testing::Test {
  protected:
    QVRegistrationTest() {
        QVAppParamsHelper::resetSharedInstance();
        flow.presentFlow();
        flow.navigation->navigateToEmailRegistrationFlow();
        flow.settle(0.5);
        form = flow.topStep<QVRegistrationViewController>();
    }
    ~QVRegistrationTest() override { QVAppParamsHelper::resetSharedInstance(); }

    static void typeInto(const std::shared_ptr<UITextField>& field, const std::string& text) {
        field->becomeFirstResponder();
        Keyboard::type(text);
    }
    void fillValidForm(const std::string& email, const std::string& postcode = "") {
        typeInto(form->emailAddressFieldView.lock()->textField(), email);
        typeInto(form->firstNameTextField.lock(), "Nora");
        typeInto(form->lastNameTextField.lock(), "Newman");
        typeInto(form->passwordFieldView.lock()->textField(), "lumora-nora-3");
        form->birthYearFieldView.lock()->textField()->becomeFirstResponder();
        typeInto(form->postcodeTextField.lock(), postcode);
        form->dismissKeyboard();
        form->setAcceptsTermsAndConditions(true);
    }
    bool buttonEnabled() const { return flow.topCard()->actionButton.lock()->isEnabled(); }
    void submit(const std::shared_ptr<QVBasePreloginViewController>& step) {
        step->baseButtonAction();
        RunLoop::main().runUntil([&] { return form->view()->userInteractionEnabled; }, 10);
        flow.settle(0.5);
    }
    std::string bannerText() const {
        const auto label = form->errorBanner.view.lock()->alertLabel.lock();
        return label->text().value_or("");
    }
    static std::string imageName(const std::weak_ptr<UIImageView>& view) {
        const auto image = view.lock()->image();
        return image ? image->name().value_or("") : "";
    }

    IdentityTestServer identity;
    PreloginFlowHarness flow;
    std::shared_ptr<QVRegistrationViewController> form;
};

TEST_F(QVRegistrationTest, ANewFormStartsOnTheEmailWithTheConsentsGiven) {
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->emailAddressFieldView.lock()->textField()->isFirstResponder());
    EXPECT_FALSE(form->acceptsTermsAndConditions());
    EXPECT_TRUE(form->userProfile->subscribeToNewsletter);
    EXPECT_TRUE(form->userProfile->agreeShareInformation);
    EXPECT_FALSE(buttonEnabled());
}

TEST_F(QVRegistrationTest, TypingRules) {
    const auto first = form->firstNameTextField.lock();
    typeInto(first, std::string(64, 'a'));
    Keyboard::type("b");
    EXPECT_EQ(first->text().size(), 64u);
    const auto postcode = form->postcodeTextField.lock();
    typeInto(postcode, "12");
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
    EXPECT_TRUE(flow.topCard()->backButton.lock()->isHidden());
    // The account exists with the password typed.
    IdentityService::setSession(std::nullopt);
    EXPECT_FALSE(IdentityTestServer::call("accounts.login", {{"loginID", "nora@lumora.test"},
                                                             {"password", "lumora-nora-3"}})
                     .error);
}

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

// The smallest phone, installed before the form is built.
struct SmallPhone {
    SmallPhone() {
        DeviceProfile profile = DeviceProfile::phone();
        profile.screenSize = {320, 568};
        DeviceProfile::install(profile);
    }
    ~SmallPhone() { DeviceProfile::install(DeviceProfile::phone()); }
};

class QVRegistrationOnASmallPhoneTest : private SmallPhone, public QVRegistrationTest {};

// The banner takes the form to its top; a faulty postcode low in the form is brought into sight
// too, not left under the card's button.
TEST_F(QVRegistrationOnASmallPhoneTest, AFaultyPostcodesRowShowsWithItsBanner) {
    fillValidForm("nora@lumora.test", "123");
    submit(form);
    // The banner opens, then the form scrolls to the row.
    flow.settle(0.5);
    ASSERT_EQ(bannerText(), NSLocalizedString("QVPrelogin.Registration.Error.Postcode"));
    const auto scrollView = form->containingScrollView.lock();
    const UIView* row = form->postcodeTextField.lock()->superview();
    const CGRect rect = scrollView->convertRectFromView(row->bounds(), row);
    const CGRect visible = scrollView->bounds();
    EXPECT_TRUE(rect.origin.y >= visible.origin.y && CGRectGetMaxY(rect) <= CGRectGetMaxY(visible))
        << "row " << rect.origin.y << "+" << rect.size.height << " in "
        << scrollView->bounds().origin.y << "+" << scrollView->bounds().size.height;
}

TEST_F(QVRegistrationTest, ATakenAddressOpensTheExistingAccountStepWithoutAnAction) {
    IdentityTestServer::registerAccount("taken@lumora.test");
    IdentityService::setSession(std::nullopt);
    fillValidForm("taken@lumora.test");
    submit(form);
    EXPECT_NE(flow.topStep<QVExistingAccountViewController>(), nullptr);
    EXPECT_EQ(PreloginFlowHarness::count(PreloginFlowHarness::analytics(),
                                         "prelogin-registration-failure"),
              0);
}

TEST_F(QVRegistrationTest, UnderAgeShowsNothing) {
    fillValidForm("young@lumora.test");
    form->userProfile->birthYear = 2010;
    submit(form);
    EXPECT_FALSE(form->isErrorMessageDisplayed());
    EXPECT_EQ(flow.topStep<QVRegistrationViewController>(), form);
}

TEST_F(QVRegistrationTest, ANetworkFailureCountsAndShowsTheGeneralBanner) {
    fillValidForm("nora@lumora.test");
    NetworkReachabilityManager::sharedManager().setReachable(false);
    submit(form);
    NetworkReachabilityManager::sharedManager().setReachable(true);
    EXPECT_EQ(bannerText(), NSLocalizedString("QVPrelogin.Error.General"));
    EXPECT_EQ(PreloginFlowHarness::count(PreloginFlowHarness::analytics(),
                                         "prelogin-registration-failure"),
              1);
}

TEST_F(QVRegistrationTest, GenderIsRequiredWithFullRegistrationAndTogglesOff) {
    auto params = std::make_shared<QVAppParams>();
    params->fullRegistration = true;
    QVAppParamsHelper::sharedInstance()->setAppParams(params);
    flow.navigation->navigateToEmailRegistrationFlow();
    flow.settle(0.5);
    form = flow.topStep<QVRegistrationViewController>();
    EXPECT_TRUE(form->genderOptionalLabel.lock()->isHidden());
    fillValidForm("nora@lumora.test");
    EXPECT_FALSE(buttonEnabled());
    form->_toggleGenderImage(QVUserGenderFemale);
    EXPECT_TRUE(buttonEnabled());
    EXPECT_EQ(imageName(form->genderImageView), "ic_completed_gender");
    form->_toggleGenderImage(QVUserGenderFemale);
    EXPECT_FALSE(buttonEnabled());
    // A banner closing leaves the icon as the choice says.
    form->_showErrorWithMessage("x");
    form->_hideError();
    EXPECT_EQ(imageName(form->genderImageView), "ic_normal_gender");
}

TEST_F(QVRegistrationTest, FinalisingCollapsesKnownRowsAndKeepsKnownValues) {
    auto profile = std::make_shared<QVUserProfile>();
    profile->email = "half@lumora.test";
    profile->firstName = "Half";
    profile->birthYear = 1980;
    const std::string token = IdentityTestServer::registerIncompleteAccount(
        "half@lumora.test", {{"firstName", "Half"}, {"birthYear", 1980}});
    flow.navigation->navigateToCompleteAccountFlowWithRegistrationToken(token, profile);
    flow.settle(0.5);
    const auto complete = flow.topStep<QVLoginCompleteAccountViewController>();
    ASSERT_NE(complete, nullptr);
    const auto expected = std::vector<long>{9001, 9000, 9004, 9005};
    EXPECT_EQ(complete->fieldsToCollapse(), expected);
    form = complete->registrationVc;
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
    complete->baseButtonAction();
    RunLoop::main().runUntil(
        [&] { return flow.topStep<QVAccountCreatedViewController>() != nullptr; }, 10);
    flow.settle(0.5);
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
    EXPECT_EQ(created->nameLabel.lock()->text(), "Welcome, Nora!");
    created->baseButtonAction();
    EXPECT_EQ(flow.router->dashboardRoutes, 1);
    // The card takes no second tap while the flow leaves.
    EXPECT_FALSE(flow.topCard()->view()->userInteractionEnabled);
    EXPECT_EQ(PreloginFlowHarness::count(PreloginFlowHarness::analytics(),
                                         "prelogin-registration-success"),
              1);
}

TEST_F(QVRegistrationTest, AccountCreatedDoesNothingForAViewerSignedOut) {
    flow.navigation->navigateToAccountCreatedScreenWithName("Nora", false, false);
    flow.settle();
    const auto created = flow.topStep<QVAccountCreatedViewController>();
    ASSERT_NE(created, nullptr);
    created->baseButtonAction();
    EXPECT_EQ(flow.router->dashboardRoutes, 0);
    EXPECT_TRUE(flow.topCard()->view()->userInteractionEnabled);
}

}  // namespace
}  // namespace lumora::test
