/*
 * Builds a sign-in form field: a text field with a state icon and a float-label style, acting as
 * an e-mail, password or birth-year field. setupWithImageFor sets the keyboard and the
 * placeholder; for the birth year it also makes a year picker the input view. The view then serves
 * as its text field's delegate and as the picker's data source and delegate. Each edit, deletion
 * or picked year is passed to the owning step through didChangeValueForField. The icon turns
 * completed on focus and back to normal when the field is left empty.
 */
#include "app/Views/Prelogin/QVPreloginField.h"

#include <algorithm>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UITapGestureRecognizer.h"

namespace {

// Indexed by the field type and the field state, in the order of their values.
constexpr const char* kImageStems[] = {"email", "password", "birthday"};
constexpr const char* kStateNames[] = {"normal", "completed", "incorrect"};

// Whether `range` of `text` covers exactly one UTF-8 character.
bool coversOneCharacter(const std::string& text, NSRange range) {
    // An empty range, or one reaching past the text, covers no character.
    if (range.length == 0 || range.location + range.length > text.size()) {
        return false;
    }
    const auto lead = static_cast<unsigned char>(text[range.location]);
    // The lead byte gives the sequence length. Example: in "né", the range at 1 of length 2 is the
    // two-byte "é", so it is one character.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return length == range.length;
}

}  // namespace

void QVPreloginField::_commonInit() {
    if (hasBeenInitialised()) {
        return;
    }
    QVBaseView::_commonInit();
    if (const auto divider = fieldDividerView.lock()) {
        divider->setBackgroundColor(QVStyleHelper::dashboardDividerColor());
    }
    if (const auto field = textField()) {
        QVStyleHelper::applyFloatLabelStyleToField(*field);
    }
}

void QVPreloginField::setupWithImageFor(QVPreloginFieldType type) {
    const auto field = textField();
    if (!field) {
        return;
    }
    // Types past Birthday are capped to it, so the table index stays within its three entries.
    fieldType_ = std::min(type, QVPreloginFieldType::Birthday);
    imageStem_ = kImageStems[static_cast<unsigned>(fieldType_)];
    // Edit actions are turned off only for the birth year, whose text comes from the picker alone.
    field->canPerformEditActions = true;
    std::string placeholderKey;
    switch (fieldType_) {
        case QVPreloginFieldType::Email:
            field->keyboardType = UIKeyboardType::EmailAddress;
            field->autocorrectionType = UITextAutocorrectionType::No;
            placeholderKey = "QVPrelogin.Registration.Label.Email";
            break;
        case QVPreloginFieldType::Password:
            field->keyboardType = UIKeyboardType::Default;
            field->secureTextEntry = true;
            field->clearsOnBeginEditing = false;
            placeholderKey = "QVPrelogin.Login.Field.Password";
            break;
        case QVPreloginFieldType::Birthday:
            field->canPerformEditActions = false;
            // The year list must exist before the picker is set up, which looks the field's
            // current text up in it.
            birthYearData_ = _getBirthYears();
            _setUpYearPicker();
            field->setInputView(yearPickerView_);
            placeholderKey = "QVPrelogin.Registration.Label.BirthYear";
            // A tap anywhere on the view focuses the field, and focusing brings up the picker.
            addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
                sharedAs<QVPreloginField>(), &QVPreloginField::_showYearPicker));
            break;
    }
    // On small screens the floating label's top space shrinks to 70 %: 20 points become 14.
    if (QVScreenSizeHelper::screenSize() == QVScreenSize::Small) {
        if (const auto top = floatingFieldTopConstraint.lock()) {
            top->setConstant(top->constant() * 0.7);
        }
    }
    field->setAttributedPlaceholder(QVStyleHelper::applyTextStyle(
        QVTextStyle::SignInPlaceholder, NSLocalizedString(placeholderKey)));
    setState(QVPreloginFieldState::Normal);
    field->delegate = sharedAs<QVPreloginField>();
}

// Example: Incorrect with the stem "password" gives "ic_incorrect_password". States past Incorrect
// use its word.
std::string QVPreloginField::iconName(QVPreloginFieldState state, const std::string& stem) {
    const auto word =
        kStateNames[static_cast<unsigned>(std::min(state, QVPreloginFieldState::Incorrect))];
    return std::string("ic_") + word + "_" + stem;
}

std::string QVPreloginField::imageNameForState(QVPreloginFieldState state) const {
    return iconName(state, imageStem_);
}

void QVPreloginField::setState(QVPreloginFieldState state) {
    state_ = std::min(state, QVPreloginFieldState::Incorrect);
    // The icon changes only once the nib has connected the image view.
    if (const auto icon = fieldImageView.lock()) {
        icon->setImage(UIImage::imageNamed(imageNameForState(state_)));
    }
}

void QVPreloginField::setTag(long tag) {
    if (const auto field = textField()) {
        field->tag = tag;
    }
}

std::vector<std::string> QVPreloginField::_getBirthYears() {
    // Years are counted in the Gregorian calendar whatever the device's calendar is.
    const long currentYear =
        NSCalendar(NSCalendarIdentifier::Gregorian).component(NSCalendarUnitYear, NSDate::date());
    std::vector<std::string> years;
    // Newest first, from three years before the current year down to kQVMinimumBirthYear. The list
    // is empty if that start is already below the minimum.
    for (long year = currentYear - 3; year >= kQVMinimumBirthYear; --year) {
        years.push_back(std::to_string(year));
    }
    return years;
}

void QVPreloginField::_setUpYearPicker() {
    yearPickerView_ = std::make_shared<UIPickerView>(CGRectZero);
    const auto self = sharedAs<QVPreloginField>();
    yearPickerView_->dataSource = self;
    yearPickerView_->delegate = self;
    const auto field = textField();
    QVStyleHelper::createAccessoryToolbarWithField(field, bounds().size.width);
    // When the field already holds a listed year, the picker opens on it; otherwise it stays at
    // its first row.
    const auto found = std::find(birthYearData_.begin(), birthYearData_.end(), field->text());
    if (found != birthYearData_.end()) {
        yearPickerView_->selectRow(found - birthYearData_.begin(), 0, false);
    }
}

void QVPreloginField::_showYearPicker() {
    if (const auto field = textField()) {
        field->becomeFirstResponder();
    }
}

bool QVPreloginField::textFieldShouldBeginEditing(UITextField& /*textField*/) {
    // Every start of editing is announced, and editing is always allowed.
    NSNotificationCenter::defaultCenter().postNotificationName(kQVPreloginFieldWasTapped);
    return true;
}

void QVPreloginField::textFieldDidBeginEditing(UITextField& textField) {
    // Focus marks the field completed, whatever its text.
    setState(QVPreloginFieldState::Completed);
    // Only an empty birth-year field with a non-empty year list gets a default year.
    if (fieldType_ != QVPreloginFieldType::Birthday || !textField.text().empty() ||
        birthYearData_.empty()) {
        return;
    }
    // A list shorter than usual (a clock set far back) starts at its last year.
    const long row = std::min<long>(kDefaultBirthYearRow, long(birthYearData_.size()) - 1);
    yearPickerView_->selectRow(row, 0, false);
    // The chosen row is also passed through didSelectRow, so the default year is written into the
    // field.
    didSelectRow(*yearPickerView_, row, 0);
}

void QVPreloginField::textFieldDidEndEditing(UITextField& textField) {
    // Left empty, the field returns to the normal icon; otherwise it keeps the completed icon. The
    // final text is reported either way.
    if (textField.text().empty()) {
        setState(QVPreloginFieldState::Normal);
    }
    _reportValue(textField, textField.text());
}

bool QVPreloginField::textFieldShouldReturn(UITextField& textField) {
    const auto owner = delegate.lock();
    // With no step attached, or no next field to move to, Return closes the keyboard.
    if (!owner || !owner->activateNextFieldForField(textField)) {
        textField.endEditing(true);
    }
    return true;
}

bool QVPreloginField::shouldChangeCharactersInRange(UITextField& textField, NSRange range,
                                                    const std::string& replacementString) {
    // The birth year cannot be typed or pasted; only didSelectRow sets its text.
    if (fieldType_ == QVPreloginFieldType::Birthday) {
        return false;
    }
    const std::string& text = textField.text();
    // Only the deletion of one whole character after position 0 takes this path. Longer deletions,
    // and a deletion at the start, fall through.
    if (replacementString.empty() && range.location != 0 && coversOneCharacter(text, range)) {
        // The field removes the character itself; what it then shows is what is reported, so
        // the step's value and the field never disagree.
        textField.setSelectedTextRange(NSRange{range.location + range.length, 0});
        textField.deleteBackward();
        _reportValue(textField, textField.text());
        return false;
    }
    std::string newText = text;
    // The proposed text is built with the range clamped to the current text. Example: "abc" with
    // range {1, 1} and "X" gives "aXc".
    const std::size_t location = std::min(range.location, text.size());
    newText.replace(location, std::min(range.length, text.size() - location), replacementString);
    // The value is reported before the field applies the change, which the true result then
    // allows.
    _reportValue(textField, newText);
    return true;
}

void QVPreloginField::_reportValue(UITextField& textField, const std::string& value) {
    if (const auto owner = delegate.lock()) {
        owner->didChangeValueForField(textField, value);
    }
}

long QVPreloginField::numberOfComponentsInPickerView(UIPickerView& /*pickerView*/) {
    return 1;
}

long QVPreloginField::numberOfRowsInComponent(UIPickerView& /*pickerView*/, long /*component*/) {
    return long(birthYearData_.size());
}

std::optional<std::string> QVPreloginField::titleForRow(UIPickerView& /*pickerView*/, long row,
                                                        long /*component*/) {
    // Rows outside the year list give no title, and didSelectRow then changes nothing.
    if (row < 0 || row >= long(birthYearData_.size())) {
        return std::nullopt;
    }
    return birthYearData_[row];
}

void QVPreloginField::didSelectRow(UIPickerView& pickerView, long row, long component) {
    if (const auto year = titleForRow(pickerView, row, component); year) {
        if (const auto field = textField()) {
            field->setText(*year);
        }
    }
}
