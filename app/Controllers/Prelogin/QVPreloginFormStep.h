#pragma once

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"
#include "shared/Helpers/QVAnalyticsNames.h"

// What the form steps (e-mail log-in, registration, password and account steps) set up before
// their forms exist: the card's footer link and action button, the step's title, and the page
// view on each appearance.
struct QVPreloginFormStep {
    QVPreloginFooterType footerType;
    const char* buttonTextKey;
    const char* titleKey;
    QVAnalyticsPage page;

    void setUp(QVBasePreloginViewController& step) const;
    void sendPageView() const;
};
