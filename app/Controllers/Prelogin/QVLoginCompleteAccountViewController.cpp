/*
 * Finishes a sign-up that social sign-in left incomplete. It embeds a registration form built from
 * the partial profile and the registration token, and pins that form to fill its container. Form
 * fields the profile already answers are collapsed. The card's action button is forwarded to the
 * embedded form.
 */
#include "app/Controllers/Prelogin/QVLoginCompleteAccountViewController.h"

#include <map>

#include "app/Controllers/Prelogin/QVRegistrationViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Models/Prelogin/QVUserProfile.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "shared/Categories/NSString+QVValidation.h"
#include "shared/Helpers/QVAnalyticsHelper.h"

namespace {

// A null profile becomes a new empty one. Password rules are switched off because the password
// field is always collapsed.
std::shared_ptr<QVUserProfile> withoutPasswordRules(std::shared_ptr<QVUserProfile> profile) {
    if (!profile) {
        profile = std::make_shared<QVUserProfile>();
    }
    profile->shouldValidatePassword = false;
    return profile;
}

}  // namespace

QVLoginCompleteAccountViewController::QVLoginCompleteAccountViewController(
    std::string registrationToken, std::shared_ptr<QVUserProfile> incompleteUserProfile)
    : registrationToken(std::move(registrationToken)),
      incompleteUserProfile(withoutPasswordRules(std::move(incompleteUserProfile))) {}

void QVLoginCompleteAccountViewController::viewDidLoad() {
    QVBasePreloginViewController::viewDidLoad();
    setBaseButtonText(NSLocalizedString("QVPrelogin.CompleteAccount.Action"));
    setFooterType(QVPreloginFooterType::None);
    if (const auto divider = registrationTopDividerView.lock()) {
        divider->setBackgroundColor(QVStyleHelper::dashboardDividerColor());
    }
    if (const auto title = completeAccountTitleLabel.lock()) {
        title->setAttributedText(QVStyleHelper::applyTextStyle(
            QVTextStyle::SignInSubheading, NSLocalizedString("QVPrelogin.CompleteAccount.Title")));
    }
    // A new form is built on each load from the profile and token.
    registrationVc =
        std::make_shared<QVRegistrationViewController>(incompleteUserProfile, registrationToken);
    const auto container = registrationContainer.lock();
    // Without the container, the form exists but is neither a child nor on screen.
    if (!container) {
        return;
    }
    // Containment order: add the child, add its view and constraints, then report didMove.
    addChildViewController(registrationVc);
    const auto& formView = registrationVc->view();
    formView->translatesAutoresizingMaskIntoConstraints = false;
    container->addSubview(formView);
    const std::map<std::string, std::shared_ptr<UIView>> views = {{"view", formView}};
    // Pinned at zero on all four sides. The constraints go on the step's root view, which holds
    // both the container and the form.
    for (const char* format : {"H:|-(0)-[view]-(0)-|", "V:|-(0)-[view]-(0)-|"}) {
        view()->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
            format, NSLayoutFormatOptionsNone, {}, views));
    }
    registrationVc->didMoveToParentViewController(this);
    // Collapsing happens after the form is in place.
    registrationVc->collapseFields(fieldsToCollapse());
}

std::vector<QVRegistrationFieldTag> QVLoginCompleteAccountViewController::fieldsToCollapse() const {
    const auto& profile = *incompleteUserProfile;
    // Example: a profile with an e-mail and both names but no valid birth year, where binary
    // gender is required and missing, gives Password, Email and FirstName.
    std::vector<QVRegistrationFieldTag> tags = {QVRegistrationFieldTag::Password};
    if (isNotNullOrEmpty(profile.email)) {
        tags.push_back(QVRegistrationFieldTag::Email);
    }
    if (profile.isFirstNameValid() && profile.isLastNameValid()) {
        tags.push_back(QVRegistrationFieldTag::FirstName);
    }
    if (!QVRegistrationViewController::binaryGenderRequired() || profile.isGenderValid()) {
        tags.push_back(QVRegistrationFieldTag::Gender);
    }
    if (profile.isBirthYearValid()) {
        tags.push_back(QVRegistrationFieldTag::BirthYear);
    }
    return tags;
}

void QVLoginCompleteAccountViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    QVAnalyticsHelper::sendPageView(QVAnalyticsPage::PreloginRegistrationMoreDetails, nullptr);
}

void QVLoginCompleteAccountViewController::finaliseAccount() {
    // Does nothing before viewDidLoad has built the form.
    if (registrationVc) {
        registrationVc->baseButtonAction();
    }
}
