#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Controllers/Prelogin/QVPreloginBannerStep.h"
#include "app/Views/Prelogin/QVPreloginFieldDelegate.h"

class NSLayoutConstraint;
class QVPreloginField;
class QVUserLogin;
class UILabel;

// The e-mail log-in step: e-mail and password, then the identity service's log-in. A signed-in
// viewer leaves the whole flow for the home screen; an incomplete account goes on to be
// completed; anything else shows the banner.
class QVLoginViewController : public QVPreloginBannerStep, public QVPreloginFieldDelegate {
  public:
    static constexpr long kEmailTag = 9000;
    static constexpr long kPasswordTag = 9001;

    explicit QVLoginViewController(bool animateSelf);
    ~QVLoginViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool hasOwnAnimation() const override { return isAnimating; }
    bool enableButton() const override { return false; }
    using QVBasePreloginViewController::enableButton;
    void baseButtonAction() override;

    // Shows the banner for the first format fault and answers NO on one.
    bool validateEmailAndPassword();
    void checkIfFieldsComplete();

    // QVPreloginFieldDelegate.
    void didChangeValueForField(UITextField& textField, const std::string& newValue) override;
    bool activateNextFieldForField(UITextField& textField) override;

    std::shared_ptr<QVUserLogin> userLogin;
    const bool isAnimating;

    // Outlets, connected by the nib.
    std::weak_ptr<QVPreloginField> emailFieldView;
    std::weak_ptr<QVPreloginField> passwordFieldView;
    std::weak_ptr<UILabel> forgotPasswordLabel;
    std::weak_ptr<UIView> forgotPasswordTapArea;
    std::vector<std::shared_ptr<NSLayoutConstraint>> fieldHeightConstraints;

    static constexpr double kFadeDuration = 0.3;

  protected:
    std::vector<std::shared_ptr<UITextField>> editedFields() const override;

  private:
    // Opens the banner with both rows marked: which of the two is wrong is not told.
    void _showErrorWithMessage(const std::string& message);
    void _animateIn();
    void _displayForgotPasswordLabel(bool visible);
    void _openForgotPassword();
    void _finishSignIn();

    std::vector<NSNotificationCenter::Observation> observations_;
};
