/*
 * The sign-up landing step: it shows the registration texts, links its footer to an existing
 * account, and its e-mail row opens the registration form.
 */
#include "app/Controllers/Prelogin/QVPreloginLandingViewController.h"

#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"

void QVPreloginLandingViewController::viewDidLoad() {
    QVPreloginMethodChoiceViewController::viewDidLoad();
    // Set after the base load, so this footer replaces whatever the base chose.
    setFooterType(QVPreloginFooterType::ExistingAccount);
}

QVPreloginMethodChoiceViewController::Texts QVPreloginLandingViewController::texts() const {
    return {"QVPrelogin.Registration.Title", "QVPrelogin.Registration.Description",
            "QVPrelogin.Registration.Facebook", "QVPrelogin.Registration.Email"};
}

void QVPreloginLandingViewController::navigateToEmailStep() {
    // Outside the sign-in navigation controller the e-mail tap pushes nothing.
    if (const auto navigation = preloginNavigationController()) {
        navigation->navigateToEmailRegistrationFlow();
    }
}
