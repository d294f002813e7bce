#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/Controllers/Prelogin/QVBasePreloginViewController.h"
#include "app/Controllers/Prelogin/QVPreloginErrorBanner.h"

class QVPreloginField;
class UITextField;

// A step whose faults open an error banner over its rows. A tap on a row closes the banner; a
// tap on the step or on the card around it ends editing and closes it too.
class QVPreloginBannerStep : public QVBasePreloginViewController {
  public:
    using QVBasePreloginViewController::QVBasePreloginViewController;
    ~QVPreloginBannerStep() override;

    // Starts hearing those taps; a step sets itself up after calling it.
    void viewDidLoad() override;

    // Ends editing in the step's rows and closes the banner.
    void dismissKeyboard();
    bool isErrorMessageDisplayed() const { return errorBanner.isDisplayed(); }

    // Connected by the step's nib.
    QVPreloginErrorBanner errorBanner;

  protected:
    // The text fields the step is typed into.
    virtual std::vector<std::shared_ptr<UITextField>> editedFields() const = 0;
    // Opens the banner with `message`, the `faulty` rows marked incorrect; the card's scroll
    // view goes back to its top and then brings `marked` into sight where it fits with the
    // banner.
    void showError(const std::string& message,
                   std::initializer_list<std::shared_ptr<QVPreloginField>> faulty = {},
                   const std::shared_ptr<UIView>& marked = nullptr);
    virtual void hideError();

  private:
    std::vector<NSNotificationCenter::Observation> bannerObservations_;
};
