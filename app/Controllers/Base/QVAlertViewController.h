#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

// The app's own alert: a message, a primary button and an optional secondary one, shown in a
// window of its own with QVWindowHelper::addAlertViewController. Either button closes it; the
// primary one runs the action first.
class QVAlertViewController : public QVBaseViewController {
  public:
    QVAlertViewController(std::string message, std::string primaryButtonText,
                          std::optional<std::string> secondaryButtonText,
                          std::function<void()> action);

    void viewDidLoad() override;

    void didClickPrimaryButton(UIButton* sender);
    void didClickSecondaryButton(UIButton* sender);

    std::string message;
    std::string primaryButtonText;
    std::optional<std::string> secondaryButtonText;
    std::function<void()> action;

    std::weak_ptr<UILabel> descriptionLabel;
    std::weak_ptr<UIButton> primaryButton;
    std::weak_ptr<UIButton> secondaryButton;

  private:
    void _close();
};
