#pragma once

#include <memory>
#include <string>

#include "app/Controllers/Base/QVBaseViewController.h"

class UIButton;
class UILabel;

// A screen still to be built: its name and what it was opened with, and a close button that
// takes down whatever carries it (its presented stack, or the sheet it sits in).
class QVPlaceholderViewController : public QVBaseViewController {
  public:
    QVPlaceholderViewController(std::string name, std::string details);

    void viewDidLoad() override;
    virtual void close();

    const std::string& details() const { return details_; }

    std::weak_ptr<UIButton> closeButton;
    std::weak_ptr<UILabel> titleLabel;

  private:
    std::string name_;
    std::string details_;
};
