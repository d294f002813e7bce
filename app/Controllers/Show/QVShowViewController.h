#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

// A show's page, opened by its id with the title known so far. For now it shows the title and a
// back button: pushed, the button goes back; as the root of a presented stack, it closes it.
class QVShowViewController : public QVBaseViewController {
  public:
    QVShowViewController(std::string showId, std::optional<std::string> title);

    void viewDidLoad() override;
    void back();

    const std::string& showId() const { return showId_; }
    const std::optional<std::string>& showTitle() const { return showTitle_; }

    std::weak_ptr<UIButton> backButton;
    std::weak_ptr<UILabel> titleLabel;

  private:
    std::string showId_;
    std::optional<std::string> showTitle_;
};
