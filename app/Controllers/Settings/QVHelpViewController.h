#pragma once

#include "app/Controllers/Settings/QVHTMLContentViewController.h"

class QVHelp;

// The questions and answers, fetched afresh each time the page appears.
class QVHelpViewController : public QVHTMLContentViewController {
  public:
    std::string title() const override;
    std::string templateName() const override { return "template-faqs"; }
    Promise<std::string> dataPromise() override;
    QVAnalyticsErrorMessage errorMessage() const override { return QVAnalyticsErrorMessage::Help; }

    // Each group as a header and a definition list of its questions. The service's texts are
    // outside input: titles and questions are escaped, answers cleaned to the allowed markup.
    static std::string contentFromHelp(const QVHelp& help);
};
