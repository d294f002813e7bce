#pragma once

#include <memory>
#include <vector>

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"
#include "app/Controllers/Prelogin/QVPreloginErrorBanner.h"
#include "platform/ui/UITextFieldDelegate.h"
#include "shared/Helpers/QVAnalyticsNames.h"

class NSLayoutConstraint;
class QVPreloginField;
class UIButton;
class UILabel;

// What the three method-choice steps share: a title, a description, the social sign-in button
// and an e-mail row that is only a tap target. As soon as the row starts editing it slides up to
// the top of the step (0.3 s) and the next step is pushed, where the address is typed; coming
// back slides it down again. Each step's texts, page view and routes are its own.
class QVPreloginMethodChoiceViewController : public QVBasePreloginViewController,
                                             public UITextFieldDelegate {
  public:
    // The strings-table keys of the title, the description and the two captions.
    struct Texts {
        const char* title;
        const char* description;
        const char* facebookCaption;
        const char* emailCaption;
    };

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void textFieldDidBeginEditing(UITextField& textField) override;
    // The social sign-in button.
    virtual void facebookButtonAction() = 0;

    bool isErrorMessageDisplayed() const { return errorBanner.isDisplayed(); }

    // Outlets, connected by the nib (each step's accessibility identifiers carry its own names).
    std::weak_ptr<UIButton> facebookButton;
    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<UILabel> descriptionLabel;
    std::weak_ptr<UILabel> facebookLabel;
    std::weak_ptr<UILabel> emailLabel;
    std::weak_ptr<QVPreloginField> emailFieldView;
    std::weak_ptr<UIView> emailTopDividerView;
    // The titles and the social part above the e-mail row.
    std::weak_ptr<UIView> blockView;
    // The e-mail row's space from the top: the block's height while the step shows its
    // choices, 0 once the row has slid up.
    std::weak_ptr<NSLayoutConstraint> emailTopConstraint;
    std::weak_ptr<NSLayoutConstraint> emailHeightConstraint;
    // Opening, the banner moves the row down by its height; closing, back under the block.
    QVPreloginErrorBanner errorBanner;

    static constexpr double kSlideDuration = 0.3;

  protected:
    virtual Texts texts() const = 0;
    virtual QVAnalyticsPage pageView() const = 0;
    // Pushes the step where the address is typed.
    virtual void navigateToEmailStep() = 0;
    // The banner's text when the view loads; nothing when the banner gets its text on opening.
    virtual std::optional<std::string> initialErrorText() const;
    // The height the row slides down by: the block's fitting height.
    virtual CGFloat blockHeight();
    // A tap on the step or on the card around it.
    virtual void backgroundTapped() { _dismissKeyboard(); }

    void _dismissKeyboard();
    void _hideError();

    void _setEmailTopSpace(CGFloat space);
    CGFloat _emailTopSpace() const;

  private:
    void _slideUpAndContinue(UITextField& textField);

    // The row has not yet been placed under the block.
    bool isFirstLoad_ = true;
    std::vector<NSNotificationCenter::Observation> observations_;
};
