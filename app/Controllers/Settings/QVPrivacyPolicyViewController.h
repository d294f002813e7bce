#pragma once

#include "app/Controllers/Settings/QVHTMLContentViewController.h"

class QVPrivacyPolicy;

// The privacy policy's paragraphs, fetched afresh each time the page appears.
class QVPrivacyPolicyViewController : public QVHTMLContentViewController {
  public:
    std::string title() const override;
    std::string templateName() const override { return "template-privacy"; }
    Promise<std::string> dataPromise() override;
    QVAnalyticsErrorMessage errorMessage() const override {
        return QVAnalyticsErrorMessage::PrivacyPolicy;
    }

    // Each paragraph, cleaned to the allowed markup, in its own p element.
    static std::string contentFromPrivacyPolicy(const QVPrivacyPolicy& policy);
};
