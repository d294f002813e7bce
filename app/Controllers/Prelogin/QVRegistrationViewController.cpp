/*
 * Drives the registration form. viewDidLoad tags each field with its QVRegistrationFieldTag,
 * chains the Next keys, styles the labels, wires tap regions for gender and consents, and fills
 * the rows from the profile when finalising. Every edit passes through didChangeValueForField into
 * the shared userProfile, and checkIfFieldsComplete then enables the sign-up button only while the
 * profile validates. baseButtonAction checks the e-mail, password and postcode locally. It then
 * either updates the profile with the registration token or checks the e-mail is free and
 * registers, and sends failures through _routeFailure to the banner or another flow.
 */
#include "app/Controllers/Prelogin/QVRegistrationViewController.h"

#include <algorithm>
#include <cctype>

#include "app/Controllers/Prelogin/QVPreloginNavigationController.h"
#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "app/Views/Prelogin/UITextField+QVNextResponder.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/FloatLabelTextField.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "shared/Categories/NSString+QVValidation.h"
#include "shared/DataManagers/QVAccountDataManager.h"
#include "shared/Helpers/QVAnalyticsHelper.h"
#include "shared/Helpers/QVAppParamsHelper.h"
#include "shared/Models/QVAppParams.h"

namespace {

// Length of the fields' fade-in, in seconds.
constexpr double kFadeDuration = 0.3;

// Counts UTF-8 code points by skipping continuation bytes (top bits 10). For example, "Zoë" is
// four bytes but three characters.
std::size_t characterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The rows carry their field as their view tag.
long viewTag(QVRegistrationFieldTag tag) {
    return static_cast<long>(tag);
}

QVRegistrationFieldTag fieldOf(const UITextField& field) {
    return static_cast<QVRegistrationFieldTag>(field.tag);
}

void setImage(const std::weak_ptr<UIImageView>& weakView, const std::string& name) {
    if (const auto view = weakView.lock()) {
        view->setImage(UIImage::imageNamed(name));
    }
}

// A tick row's box: a radio (one of a choice) or a check box.
enum class Tick { Radio, Checkbox };

// Picks the ticked or unticked image for the box's kind.
void setTicked(const std::weak_ptr<UIImageView>& box, Tick tick, bool ticked) {
    if (tick == Tick::Radio) {
        setImage(box, ticked ? "btn_radio_checked" : "btn_radio_unchecked");
    } else {
        setImage(box, ticked ? "btn_checkbox_checked" : "btn_checkbox_unchecked");
    }
}

}  // namespace

// A null profile is replaced by an empty one in viewDidLoad. This constructor always sets
// isFinalisingAccount.
QVRegistrationViewController::QVRegistrationViewController(
    std::shared_ptr<QVUserProfile> existingProfile, std::string regToken)
    : userProfile(std::move(existingProfile)),
      regToken(std::move(regToken)),
      isFinalisingAccount(true) {}

QVRegistrationViewController::~QVRegistrationViewController() = default;

void QVRegistrationViewController::viewDidLoad() {
    QVPreloginBannerStep::viewDidLoad();
    if (!userProfile) {
        userProfile = std::make_shared<QVUserProfile>();
    }
    // The fade starts before the rest of setup and covers the changes made below.
    _animateIn();
    setFooterType(QVPreloginFooterType::ExistingAccount);
    setBaseButtonText(NSLocalizedString("QVPrelogin.Registration.Button.SignUp"));
    // The mirror lets _toggleGender treat a tap on the chosen gender as clearing it.
    selectedGender_ = userProfile->gender;
    if (const auto banner = errorBanner.view.lock()) {
        banner->setupWithText("");
    }
    const auto self = sharedAs<QVRegistrationViewController>();
    const auto email = emailAddressFieldView.lock();
    const auto password = passwordFieldView.lock();
    const auto birthYear = birthYearFieldView.lock();
    const auto firstName = firstNameTextField.lock();
    const auto lastName = lastNameTextField.lock();
    const auto postcode = postcodeTextField.lock();
    // If any row is missing, none of the setup below runs: no tags, delegates, taps or initial
    // focus.
    if (!email || !password || !birthYear || !firstName || !lastName || !postcode) {
        return;
    }
    email->setupWithImageFor(QVPreloginFieldType::Email);
    password->setupWithImageFor(QVPreloginFieldType::Password);
    birthYear->setupWithImageFor(QVPreloginFieldType::Birthday);
    firstName->autocapitalizationType = UITextAutocapitalizationType::Sentences;
    lastName->autocapitalizationType = UITextAutocapitalizationType::Sentences;
    postcode->keyboardType = UIKeyboardType::NumberPad;
    // Every delegate callback identifies its field by reading these tags back through fieldOf.
    email->setTag(viewTag(QVRegistrationFieldTag::Email));
    password->setTag(viewTag(QVRegistrationFieldTag::Password));
    birthYear->setTag(viewTag(QVRegistrationFieldTag::BirthYear));
    firstName->tag = viewTag(QVRegistrationFieldTag::FirstName);
    lastName->tag = viewTag(QVRegistrationFieldTag::LastName);
    postcode->tag = viewTag(QVRegistrationFieldTag::Postcode);
    const std::vector<std::shared_ptr<FloatLabelTextField>> plainFields = {firstName, lastName,
                                                                           postcode};
    // Rebuilt as the three plain fields, then the text fields of the password, e-mail and
    // birth-year rows; _updateReturnKeyStates walks this list.
    allFields.clear();
    for (const auto& field : plainFields) {
        QVStyleHelper::applyFloatLabelStyleToField(*field);
        field->delegate = std::static_pointer_cast<UITextFieldDelegate>(self);
        allFields.push_back(field);
    }
    for (const auto& row : {password, email, birthYear}) {
        row->delegate = std::static_pointer_cast<QVPreloginFieldDelegate>(self);
        allFields.push_back(row->textField());
    }
    // On small screens each row becomes 55 high, and the name row's top gap shrinks to 70%: a
    // 20-point gap becomes 14.
    if (QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
        for (const auto& constraint : fieldHeightConstraintCollection) {
            constraint->setConstant(55);
        }
        if (const auto top = nameFieldViewTopConstraint.lock()) {
            top->setConstant(top->constant() * 0.7);
        }
    }
    // The Next chain runs e-mail → first name → last name → password → birth year. Birth year and
    // postcode have no next field, so they get Done.
    setQvNextResponder(*email->textField(), firstName);
    setQvNextResponder(*firstName, lastName);
    setQvNextResponder(*lastName, password->textField());
    setQvNextResponder(*password->textField(), birthYear->textField());
    const std::pair<std::shared_ptr<FloatLabelTextField>, const char*> placeholders[] = {
        {firstName, "QVPrelogin.Registration.Label.FirstName"},
        {lastName, "QVPrelogin.Registration.Label.LastName"},
        {postcode, "QVPrelogin.Registration.Label.Postcode"}};
    for (const auto& [field, key] : placeholders) {
        field->setAttributedPlaceholder(
            QVStyleHelper::applyTextStyle(QVTextStyle::SignInPlaceholder, NSLocalizedString(key)));
    }
    const std::pair<std::weak_ptr<UILabel>, std::pair<QVTextStyle, const char*>> labels[] = {
        {femaleGenderLabel,
         {QVTextStyle::SignInPlaceholder, "QVPrelogin.Registration.Gender.Female"}},
        {maleGenderLabel, {QVTextStyle::SignInPlaceholder, "QVPrelogin.Registration.Gender.Male"}},
        {genderOptionalLabel,
         {QVTextStyle::SignInPlaceholder, "QVPrelogin.Registration.Gender.Optional"}},
        {termsAndConditionsLabel,
         {QVTextStyle::SignInBody, "QVPrelogin.Registration.Button.TermsAndConditions"}},
        {newsletterLabel, {QVTextStyle::SignInBody, "QVPrelogin.Registration.Button.Newsletter"}},
        {shareInformationLabel,
         {QVTextStyle::SignInBody, "QVPrelogin.Registration.Button.ShareInformation"}}};
    for (const auto& [weakLabel, style] : labels) {
        if (const auto label = weakLabel.lock()) {
            label->setAttributedText(
                QVStyleHelper::applyTextStyle(style.first, NSLocalizedString(style.second)));
        }
    }
    if (isPhone()) {
        // On phones the postcode's number pad gets an accessory toolbar as wide as the field.
        QVStyleHelper::createAccessoryToolbarWithField(postcode, postcode->frame().size.width);
    }
    using Action = void (QVRegistrationViewController::*)();
    const std::pair<std::weak_ptr<UIView>, Action> taps[] = {
        {femaleGenderTouchRegion, &QVRegistrationViewController::_selectFemale},
        {maleGenderTouchRegion, &QVRegistrationViewController::_selectMale},
        {termsAndConditionsTouchRegion, &QVRegistrationViewController::_selectTermsAndConditions},
        {newsletterTouchRegion, &QVRegistrationViewController::_selectNewsletter},
        {shareInformationTouchRegion, &QVRegistrationViewController::_agreeShareInformation},
        {moreTermsAndConditionsImageView, &QVRegistrationViewController::_readTermsAndConditions}};
    // Each region must take touches itself before its tap recognizer can fire the action.
    for (const auto& [weakView, action] : taps) {
        if (const auto region = weakView.lock()) {
            region->userInteractionEnabled = true;
            region->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(self, action));
        }
    }
    setImage(nameImageView, "ic_normal_name");
    setImage(genderImageView, "ic_normal_gender");
    setImage(postcodeImageView, "ic_normal_postcode");
    // All boxes start unticked; the consent setters and _fillFromProfile below then draw the real
    // choices.
    setTicked(femaleGenderImageView, Tick::Radio, false);
    setTicked(maleGenderImageView, Tick::Radio, false);
    setTicked(termsAndConditionsImageView, Tick::Checkbox, false);
    // The two consents start given; the terms must always be accepted anew.
    userProfile->acceptTermsAndConditions = false;
    // The setters store the consent in the profile and re-check the button, as well as ticking the
    // box.
    setReceivesNewsletter(true);
    setAgreeShareInformation(true);
    for (const auto& divider : dividerViews) {
        if (const auto line = divider.lock()) {
            line->setBackgroundColor(QVStyleHelper::dashboardDividerColor());
        }
    }
    if (isFinalisingAccount) {
        _fillFromProfile();
    }
    _updateReturnKeyStates();
    // Sets the button from the profile as it now stands, including any values just filled in.
    checkIfFieldsComplete();
    if (binaryGenderRequired()) {
        if (const auto optional = genderOptionalLabel.lock()) {
            // When a gender must be chosen, the "optional" hint is hidden.
            optional->setHidden(true);
        }
    }
    // The form opens with the e-mail field focused.
    email->textField()->becomeFirstResponder();
}

void QVRegistrationViewController::_fillFromProfile() {
    // A row that stays shows what the service already knows, so leaving it as it is keeps the
    // known value rather than clearing it.
    const std::pair<std::shared_ptr<UITextField>, std::optional<std::string>> known[] = {
        {emailAddressFieldView.lock() ? emailAddressFieldView.lock()->textField() : nullptr,
         userProfile->email},
        {firstNameTextField.lock(), userProfile->firstName},
        {lastNameTextField.lock(), userProfile->lastName},
        {birthYearFieldView.lock() ? birthYearFieldView.lock()->textField() : nullptr,
         userProfile->isBirthYearValid() ? std::optional(std::to_string(*userProfile->birthYear))
                                         : std::nullopt},
        {postcodeTextField.lock(), userProfile->postcode}};
    for (const auto& [field, value] : known) {
        if (field && value) {
            // Only the text is set here; the profile already holds these values, so
            // didChangeValueForField is not needed.
            field->setText(value);
        }
    }
    if (userProfile->isGenderValid()) {
        const auto gender = userProfile->gender;
        // The reset is needed because viewDidLoad copied the profile's gender into the mirror.
        // Without it, _toggleGender would see the same gender and clear it instead of ticking it.
        selectedGender_ = QVUserGender::Unknown;
        _toggleGender(gender);
    }
}

void QVRegistrationViewController::viewDidAppear(bool animated) {
    QVBasePreloginViewController::viewDidAppear(animated);
    // The page view is sent only for an e-mail sign-up, not when finalising an account.
    if (!isFinalisingAccount) {
        QVAnalyticsHelper::sendPageView(QVAnalyticsPage::PreloginRegistrationEmail, nullptr);
    }
}

void QVRegistrationViewController::_animateIn() {
    const auto fields = registrationFieldsView.lock();
    if (!fields) {
        return;
    }
    // The fields fade in from invisible to opaque over kFadeDuration.
    fields->setAlpha(0);
    UIView::animate(kFadeDuration, [fields] {
        fields->setAlpha(1);
        fields->layoutIfNeeded();
    });
}

bool QVRegistrationViewController::binaryGenderRequired() {
    const auto& params = QVAppParamsHelper::sharedInstance()->appParams();
    // Missing app parameters count as not required, which leaves gender optional.
    return params && params->fullRegistration;
}

void QVRegistrationViewController::checkIfFieldsComplete() {
    // The button follows profile validation, which is stricter when a binary gender is required.
    enableButton(binaryGenderRequired() ? userProfile->isValidRequiringBinaryGender()
                                        : userProfile->isValid());
}

void QVRegistrationViewController::_updateReturnKeyStates() {
    for (const auto& field : allFields) {
        // A field gets Next when a next responder is set for it and Done when none is.
        field->returnKeyType =
            qvNextResponder(*field) ? UIReturnKeyType::Next : UIReturnKeyType::Done;
    }
}

// Keeps the mirror and the profile in step, then re-checks the button.
void QVRegistrationViewController::setSelectedGender(QVUserGender gender) {
    selectedGender_ = gender;
    userProfile->gender = gender;
    checkIfFieldsComplete();
}

void QVRegistrationViewController::setAcceptsTermsAndConditions(bool accepts) {
    _setConsent(&QVUserProfile::acceptTermsAndConditions, termsAndConditionsImageView, accepts);
}

void QVRegistrationViewController::setReceivesNewsletter(bool receives) {
    _setConsent(&QVUserProfile::subscribeToNewsletter, newsletterImageView, receives);
}

void QVRegistrationViewController::setAgreeShareInformation(bool agrees) {
    _setConsent(&QVUserProfile::agreeShareInformation, shareInformationImageView, agrees);
}

// The member pointer picks which profile flag to set; every consent box is drawn as a check box.
void QVRegistrationViewController::_setConsent(bool QVUserProfile::*consent,
                                               const std::weak_ptr<UIImageView>& box, bool given) {
    (*userProfile).*consent = given;
    setTicked(box, Tick::Checkbox, given);
    checkIfFieldsComplete();
}

void QVRegistrationViewController::_toggleGender(QVUserGender gender) {
    dismissKeyboard();
    // A tap on the already chosen gender clears it: with Female chosen, tapping Female gives
    // Unknown, unticks both radios and resets the icon.
    if (gender == selectedGender_) {
        gender = QVUserGender::Unknown;
    }
    setTicked(femaleGenderImageView, Tick::Radio, gender == QVUserGender::Female);
    setTicked(maleGenderImageView, Tick::Radio, gender == QVUserGender::Male);
    setImage(genderImageView,
             gender == QVUserGender::Unknown ? "ic_normal_gender" : "ic_completed_gender");
    setSelectedGender(gender);
}

void QVRegistrationViewController::_readTermsAndConditions() {
    const auto& params = QVAppParamsHelper::sharedInstance()->appParams();
    if (!params || !params->termsUrl) {
        return;
    }
    // Only a web page: the address comes from the server.
    const auto scheme = params->termsUrl->scheme();
    std::string lowered = scheme.value_or("");
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lowered == "http" || lowered == "https") {
        UIApplication::sharedApplication().openURL(*params->termsUrl);
    }
}

void QVRegistrationViewController::_showErrorWithMessage(const std::string& message,
                                                         const std::shared_ptr<UIView>& marked) {
    // The keyboard is dismissed before the banner is shown.
    dismissKeyboard();
    showError(message, {}, marked);
}

void QVRegistrationViewController::hideError() {
    // Nothing happens when no banner is displayed.
    if (!errorBanner.isDisplayed()) {
        return;
    }
    // The icon follows the choice: completed only with a gender chosen.
    setImage(genderImageView,
             selectedGender_ == QVUserGender::Unknown ? "ic_normal_gender" : "ic_completed_gender");
    QVPreloginBannerStep::hideError();
}

// Only the postcode and name rows have icons here; any other field returns without change. The
// icon name comes from the state and the row name.
void QVRegistrationViewController::_setState(QVPreloginFieldState state, const UITextField& field) {
    std::weak_ptr<UIImageView> icon;
    std::string row;
    if (fieldOf(field) == QVRegistrationFieldTag::Postcode) {
        icon = postcodeImageView;
        row = "postcode";
    } else if (fieldOf(field) == QVRegistrationFieldTag::FirstName ||
               fieldOf(field) == QVRegistrationFieldTag::LastName) {
        icon = nameImageView;
        row = "name";
    } else {
        return;
    }
    setImage(icon, QVPreloginField::iconName(state, row));
}

void QVRegistrationViewController::textFieldDidBeginEditing(UITextField& textField) {
    // Starting any edit clears the banner and marks the row's icon as completed.
    hideError();
    _setState(QVPreloginFieldState::Completed, textField);
}

void QVRegistrationViewController::textFieldDidEndEditing(UITextField& textField) {
    if (fieldOf(textField) == QVRegistrationFieldTag::Postcode) {
        // An emptied postcode goes back to the normal icon.
        if (!isNotNullOrEmpty(textField.text())) {
            _setState(QVPreloginFieldState::Normal, textField);
        }
    } else {
        const auto first = firstNameTextField.lock();
        const auto last = lastNameTextField.lock();
        // The shared name icon stays completed only while both names have text.
        if (!first || !last || !isNotNullOrEmpty(first->text()) ||
            !isNotNullOrEmpty(last->text())) {
            _setState(QVPreloginFieldState::Normal, textField);
        }
    }
    // Stores the field's final text, for edits that did not pass through
    // shouldChangeCharactersInRange.
    didChangeValueForField(textField, textField.text());
}

bool QVRegistrationViewController::textFieldShouldReturn(UITextField& textField) {
    // Always returns true, even when there is no next field.
    activateNextFieldForField(textField);
    return true;
}

bool QVRegistrationViewController::shouldChangeCharactersInRange(
    UITextField& textField, NSRange range, const std::string& replacementString) {
    const std::string& text = textField.text();
    std::string proposed = text;
    // The range is clamped to the current text. With "1234", range {2, 5} and "9", the location is
    // 2 and the length is min(5, 2) = 2, giving "129".
    const std::size_t location = std::min(range.location, text.size());
    proposed.replace(location, std::min(range.length, text.size() - location), replacementString);
    if ((fieldOf(textField) == QVRegistrationFieldTag::FirstName ||
         fieldOf(textField) == QVRegistrationFieldTag::LastName) &&
        characterCount(proposed) > kMaximumNameLength) {
        return false;
    }
    // The postcode accepts only ASCII digits, up to kPostcodeLength; an empty proposal passes.
    if (fieldOf(textField) == QVRegistrationFieldTag::Postcode &&
        (proposed.size() > kPostcodeLength ||
         !std::all_of(proposed.begin(), proposed.end(),
                      [](unsigned char c) { return std::isdigit(c) != 0; }))) {
        return false;
    }
    // Accepted text reaches the profile before the field itself shows it.
    didChangeValueForField(textField, proposed);
    return true;
}

bool QVRegistrationViewController::activateNextFieldForField(UITextField& textField) {
    // Focus is given up even when no next field exists, which closes the keyboard.
    textField.resignFirstResponder();
    if (const auto next = qvNextResponder(textField)) {
        next->becomeFirstResponder();
    }
    return true;
}

void QVRegistrationViewController::didChangeValueForField(UITextField& textField,
                                                          const std::string& newValue) {
    switch (fieldOf(textField)) {
        case QVRegistrationFieldTag::Email:
            userProfile->email = newValue;
            break;
        case QVRegistrationFieldTag::Password:
            userProfile->password = newValue;
            break;
        case QVRegistrationFieldTag::FirstName:
            userProfile->firstName = newValue;
            break;
        case QVRegistrationFieldTag::LastName:
            userProfile->lastName = newValue;
            break;
        case QVRegistrationFieldTag::BirthYear:
            // atol reads leading digits only: "19x" stores 19, and text with no digits stores 0.
            userProfile->birthYear = std::atol(newValue.c_str());
            break;
        case QVRegistrationFieldTag::Postcode:
            userProfile->postcode = newValue;
            break;
        default:
            // Tags with no text value here, such as Gender, only re-check the button.
            break;
    }
    checkIfFieldsComplete();
}

// A collapsed row's height constant goes to 0 and its field is disabled. First and last name share
// one row, so either tag collapses and disables both.
void QVRegistrationViewController::collapseFields(
    const std::vector<QVRegistrationFieldTag>& fields) {
    const auto collapse = [](const std::weak_ptr<NSLayoutConstraint>& height) {
        if (const auto constraint = height.lock()) {
            constraint->setConstant(0);
        }
    };
    // A collapsed row cannot keep the focus: the keyboard would type into a row not shown.
    const auto disable = [](const std::shared_ptr<UITextField>& field) {
        if (field) {
            field->resignFirstResponder();
            field->setEnabled(false);
        }
    };
    for (const auto field : fields) {
        switch (field) {
            case QVRegistrationFieldTag::Email:
                collapse(emailAddressFieldHeightConstraint);
                if (const auto row = emailAddressFieldView.lock()) {
                    disable(row->textField());
                }
                break;
            case QVRegistrationFieldTag::Password:
                collapse(passwordFieldHeightConstraint);
                if (const auto row = passwordFieldView.lock()) {
                    disable(row->textField());
                }
                break;
            case QVRegistrationFieldTag::FirstName:
            case QVRegistrationFieldTag::LastName:
                collapse(nameFieldHeightConstraint);
                disable(firstNameTextField.lock());
                disable(lastNameTextField.lock());
                break;
            case QVRegistrationFieldTag::Gender:
                // The gender row has no text field, so it is only collapsed.
                collapse(genderFieldHeightConstraint);
                break;
            case QVRegistrationFieldTag::BirthYear:
                collapse(birthYearFieldHeightConstraint);
                if (const auto row = birthYearFieldView.lock()) {
                    disable(row->textField());
                }
                break;
            case QVRegistrationFieldTag::Postcode:
                collapse(postcodeFieldHeightConstraint);
                disable(postcodeTextField.lock());
                break;
            default:
                break;
        }
    }
    _updateReturnKeyStates();
}

bool QVRegistrationViewController::validateInitialFields() {
    // With no e-mail at all, this fails without showing any message.
    if (!userProfile->email) {
        return false;
    }
    // The checks run in order (e-mail, short password, postcode); the first failure shows its
    // banner, marks the row and stops.
    hideError();
    if (!userProfile->isEmailFieldValid()) {
        _showErrorWithMessage(NSLocalizedString("QVPrelogin.Registration.Error.Email"));
        if (const auto row = emailAddressFieldView.lock()) {
            row->setState(QVPreloginFieldState::Incorrect);
        }
        return false;
    }
    // Only a too-short password is rejected here.
    if (userProfile->getPasswordValidStatus() == QVPasswordValidStatus::TooShort) {
        _showErrorWithMessage(NSLocalizedString("QVPrelogin.Registration.Error.Password.Short"),
                              passwordFieldView.lock());
        if (const auto row = passwordFieldView.lock()) {
            row->setState(QVPreloginFieldState::Incorrect);
        }
        return false;
    }
    if (!userProfile->isPostcodeFieldValid()) {
        // The banner marks the postcode's row, its superview, and the postcode icon turns to
        // incorrect.
        const auto postcode = postcodeTextField.lock();
        _showErrorWithMessage(NSLocalizedString("QVPrelogin.Registration.Error.Postcode"),
                              postcode && postcode->superview()
                                  ? postcode->superview()->sharedAs<UIView>()
                                  : nullptr);
        setImage(postcodeImageView, "ic_incorrect_postcode");
        return false;
    }
    return true;
}

void QVRegistrationViewController::_routeFailure(const NSError& error) {
    const auto navigation = preloginNavigationController();
    switch (static_cast<QVAccountErrorCode>(error.code)) {
        case QVAccountErrorCode::EmailInUse:
            // A taken e-mail sends a finalising user to link accounts with that e-mail and the
            // token; a new sign-up goes to the existing-account flow.
            if (isFinalisingAccount) {
                if (navigation) {
                    navigation->navigateToLinkAccountsFlowWithExistingLoginID(
                        userProfile->email.value_or(""), regToken);
                }
            } else if (navigation) {
                navigation->navigateToExistingAccountFromEmailReg();
            }
            return;
        case QVAccountErrorCode::InvalidEmail:
            _showErrorWithMessage(NSLocalizedString("QVPrelogin.Registration.Error.Email"));
            if (const auto row = emailAddressFieldView.lock()) {
                row->setState(QVPreloginFieldState::Incorrect);
            }
            return;
        case QVAccountErrorCode::UnderAge:
            // During an e-mail sign-up, an under-age error returns without a banner or analytics.
            if (!isFinalisingAccount) {
                return;
            }
            break;
        default:
            break;
    }
    // Every other error sends failure analytics for an e-mail sign-up only, then shows the general
    // message.
    if (!isFinalisingAccount) {
        QVAnalyticsHelper::sendAction(QVAnalyticsAction::PreloginRegistrationFailure,
                                      getParamsForUserValidationMethodWithIsFacebook(false));
    }
    _showErrorWithMessage(NSLocalizedString("QVPrelogin.Error.General"));
}

void QVRegistrationViewController::baseButtonAction() {
    if (!validateInitialFields()) {
        return;
    }
    // Loading starts only after local validation passes; finish ends it on both paths, after
    // success or failure.
    didBeginLoading();
    const auto self = sharedAs<QVRegistrationViewController>();
    // The closures hold this profile pointer directly; callbacks that touch the form reach it
    // through weakly with the step's shared pointer.
    const auto profile = userProfile;
    const auto onFailure = weakly(self, [](QVRegistrationViewController& form,
                                           const NSError& error) { form._routeFailure(error); });
    const auto finish =
        weakly(self, [](QVRegistrationViewController& form) { form.didFinishLoading(); });
    if (isFinalisingAccount) {
        QVAccountDataManager::updateProfileWithRegistrationToken(regToken, profile)
            .then(weakly(self,
                         [profile](QVRegistrationViewController& form,
                                   const std::shared_ptr<IdentityResponse>& response) {
                             // Any value that is not a boolean counts as unverified.
                             const auto& verified = (*response)["isVerified"];
                             if (const auto navigation = form.preloginNavigationController()) {
                                 navigation->navigateToAccountCreatedScreenWithName(
                                     profile->firstName.value_or(""), true,
                                     verified.is_boolean() && verified.get<bool>());
                             }
                         }))
            .catchError(onFailure)
            .finally(finish);
        return;
    }
    // What was validated is what is sent: the profile's own e-mail and password.
    QVAccountDataManager::checkEmailAddressIsAvailable(profile->email)
        .then([profile] {
            // Registration runs only after the availability check resolves; a rejection skips
            // straight to onFailure.
            return QVAccountDataManager::registerWithUserProfile(profile, profile->password);
        })
        .then(weakly(self,
                     [profile](QVRegistrationViewController& form,
                               const std::shared_ptr<IdentityResponse>&) {
                         if (const auto navigation = form.preloginNavigationController()) {
                             // A new sign-up always reports false for both the finalising and
                             // verified flags.
                             navigation->navigateToAccountCreatedScreenWithName(
                                 profile->firstName.value_or(""), false, false);
                         }
                     }))
        .catchError(onFailure)
        .finally(finish);
}
