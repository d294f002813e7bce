/*
 * Declares the controller behind the e-mail registration form and the tags that name its rows. The
 * controller is a banner step and also the delegate of both the plain text fields and the custom
 * prelogin field rows, so edits from either kind of row reach the same instance. Its views and
 * layout constraints arrive as weak outlets, which the nib code fills in. The consent flags live
 * in the shared userProfile and are read straight from it. The gender choice is the one piece of
 * form state the controller keeps itself.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Controllers/Prelogin/QVPreloginBannerStep.h"
#include "app/Models/Prelogin/QVUserProfile.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/Prelogin/QVPreloginFieldDelegate.h"
#include "platform/ui/UITextFieldDelegate.h"

class FloatLabelTextField;
class NSLayoutConstraint;
class UIImage;
class UIImageView;
class UILabel;

// Names the form's rows for collapseFields, one value per row, running consecutively from 9000 to
// 9006.
enum class QVRegistrationFieldTag : long {
    Email = 9000,
    Password = 9001,
    FirstName = 9002,
    LastName = 9003,
    Gender = 9004,
    BirthYear = 9005,
    Postcode = 9006,
};

// The e-mail registration form. New-account mode checks the e-mail is free, then registers;
// finalising mode (embedded in the complete-account step) completes an account the service
// reported as incomplete, with no password, on the rows the service does not know yet.
class QVRegistrationViewController : public QVPreloginBannerStep,
                                     public UITextFieldDelegate,
                                     public QVPreloginFieldDelegate {
  public:
    QVRegistrationViewController() = default;
    // Finalising mode.
    QVRegistrationViewController(std::shared_ptr<QVUserProfile> existingProfile,
                                 std::string regToken);
    ~QVRegistrationViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool hasOwnAnimation() const override { return true; }
    bool enableButton() const override { return false; }
    using QVBasePreloginViewController::enableButton;
    void baseButtonAction() override;

    bool validateInitialFields();
    void checkIfFieldsComplete();
    // The app parameters' fullRegistration; NO without app parameters.
    static bool binaryGenderRequired();
    void collapseFields(const std::vector<QVRegistrationFieldTag>& fields);

    QVUserGender selectedGender() const { return selectedGender_; }
    void setSelectedGender(QVUserGender gender);
    // The three consent getters dereference userProfile directly, so it must be set before any of
    // them is called.
    bool acceptsTermsAndConditions() const { return userProfile->acceptTermsAndConditions; }
    void setAcceptsTermsAndConditions(bool accepts);
    bool receivesNewsletter() const { return userProfile->subscribeToNewsletter; }
    void setReceivesNewsletter(bool receives);
    bool agreeShareInformation() const { return userProfile->agreeShareInformation; }
    void setAgreeShareInformation(bool agrees);

    // QVPreloginFieldDelegate.
    void didChangeValueForField(UITextField& textField, const std::string& newValue) override;
    bool activateNextFieldForField(UITextField& textField) override;
    // UITextFieldDelegate, for the plain fields.
    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range,
                                       const std::string& replacementString) override;

    std::shared_ptr<QVUserProfile> userProfile;
    // Both are const, so they are fixed at construction; the default constructor leaves
    // isFinalisingAccount false.
    const std::string regToken;
    const bool isFinalisingAccount = false;
    std::vector<std::shared_ptr<UITextField>> allFields;

    // Outlets, connected by the nib.
    std::weak_ptr<UIView> registrationFieldsView;
    // Each outlet is weak because the view tree built by the nib code owns the views, so an outlet
    // has to be locked and checked before use.
    std::weak_ptr<QVPreloginField> emailAddressFieldView;
    std::weak_ptr<QVPreloginField> passwordFieldView;
    std::weak_ptr<QVPreloginField> birthYearFieldView;
    std::weak_ptr<FloatLabelTextField> firstNameTextField;
    std::weak_ptr<FloatLabelTextField> lastNameTextField;
    std::weak_ptr<FloatLabelTextField> postcodeTextField;
    std::weak_ptr<UIImageView> nameImageView;
    std::weak_ptr<UIImageView> postcodeImageView;
    std::weak_ptr<UIImageView> genderImageView;
    // The nib fills this in the order name, postcode, gender, which is not the order the rows
    // appear on screen.
    std::vector<std::weak_ptr<UIView>> dividerViews;
    std::weak_ptr<UILabel> femaleGenderLabel;
    std::weak_ptr<UILabel> maleGenderLabel;
    std::weak_ptr<UILabel> genderOptionalLabel;
    std::weak_ptr<UIImageView> femaleGenderImageView;
    std::weak_ptr<UIImageView> maleGenderImageView;
    std::weak_ptr<UIView> femaleGenderTouchRegion;
    std::weak_ptr<UIView> maleGenderTouchRegion;
    std::weak_ptr<UIImageView> termsAndConditionsImageView;
    std::weak_ptr<UIImageView> newsletterImageView;
    std::weak_ptr<UIImageView> shareInformationImageView;
    std::weak_ptr<UILabel> termsAndConditionsLabel;
    std::weak_ptr<UILabel> newsletterLabel;
    std::weak_ptr<UILabel> shareInformationLabel;
    std::weak_ptr<UIView> termsAndConditionsTouchRegion;
    std::weak_ptr<UIView> newsletterTouchRegion;
    std::weak_ptr<UIView> shareInformationTouchRegion;
    std::weak_ptr<UIImageView> moreTermsAndConditionsImageView;
    // Holds strong references to the six row heights in the order e-mail, name, password, gender,
    // birth year, postcode. The single height outlets below point at these same constraints.
    std::vector<std::shared_ptr<NSLayoutConstraint>> fieldHeightConstraintCollection;
    // Ties the name row's top to the e-mail row's bottom, with no gap.
    std::weak_ptr<NSLayoutConstraint> nameFieldViewTopConstraint;
    std::weak_ptr<NSLayoutConstraint> emailAddressFieldHeightConstraint;
    std::weak_ptr<NSLayoutConstraint> passwordFieldHeightConstraint;
    std::weak_ptr<NSLayoutConstraint> nameFieldHeightConstraint;
    std::weak_ptr<NSLayoutConstraint> genderFieldHeightConstraint;
    std::weak_ptr<NSLayoutConstraint> birthYearFieldHeightConstraint;
    std::weak_ptr<NSLayoutConstraint> postcodeFieldHeightConstraint;

    static constexpr std::size_t kMaximumNameLength = 64;
    static constexpr std::size_t kPostcodeLength = 4;

  protected:
    // Returns the vector by value, so callers get their own copy of the list.
    std::vector<std::shared_ptr<UITextField>> editedFields() const override { return allFields; }
    // Leaves the gender icon as the choice says.
    void hideError() override;

  private:
    // Ends editing and opens the banner; `marked`, the row at fault, is brought into sight with
    // it.
    void _showErrorWithMessage(const std::string& message,
                               const std::shared_ptr<UIView>& marked = nullptr);
    // Chooses `gender`, or clears the choice when it is the one chosen.
    void _toggleGender(QVUserGender gender);
    void _animateIn();
    void _fillFromProfile();
    void _updateReturnKeyStates();
    void _selectFemale() { _toggleGender(QVUserGender::Female); }
    void _selectMale() { _toggleGender(QVUserGender::Male); }
    // Each of these three flips the flag currently held in the profile, going through its public
    // setter.
    void _selectTermsAndConditions() { setAcceptsTermsAndConditions(!acceptsTermsAndConditions()); }
    void _selectNewsletter() { setReceivesNewsletter(!receivesNewsletter()); }
    void _agreeShareInformation() { setAgreeShareInformation(!agreeShareInformation()); }
    void _readTermsAndConditions();
    void _setState(QVPreloginFieldState state, const UITextField& field);
    // A check box row's consent in the profile, and its box.
    void _setConsent(bool QVUserProfile::*consent, const std::weak_ptr<UIImageView>& box,
                     bool given);
    void _routeFailure(const NSError& error);

    // Starts as Unknown, meaning no gender is chosen.
    QVUserGender selectedGender_ = QVUserGender::Unknown;
};
