#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Models/Prelogin/QVUserProfile.h"
#include "app/Views/Prelogin/QVPreloginFieldDelegate.h"
#include "app/Views/QVBaseView.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/ui/UIPickerViewDataSource.h"
#include "platform/ui/UITextFieldDelegate.h"

class NSLayoutConstraint;
class QVPreloginInnerField;
class UIImageView;
class UIPickerView;

enum class QVPreloginFieldType : unsigned {
    Email = 0,
    Password = 1,
    Birthday = 2,
};

enum class QVPreloginFieldState : unsigned {
    Normal = 0,
    Completed = 1,
    Incorrect = 2,
};

// Posted (no object) whenever a row's text field is about to begin editing.
inline constexpr NSNotificationName kQVPreloginFieldWasTapped = "kQVPreloginFieldWasTapped";

// A sign-in form row: a floating-label text field, a state icon and a divider. Set up as an
// e-mail, password or birth-year row; the birth year is chosen on a year picker, never typed.
// Every change of the value goes to the delegate.
class QVPreloginField : public QVBaseView,
                        public UITextFieldDelegate,
                        public UIPickerViewDataSource,
                        public UIPickerViewDelegate {
  public:
    using QVBaseView::QVBaseView;

    // Configures the row for its type; the owning step calls it once when its view loads.
    void setupWithImageFor(QVPreloginFieldType type);

    QVPreloginFieldState state() const { return state_; }
    // Stores the state and shows its icon.
    void setState(QVPreloginFieldState state);
    QVPreloginFieldType fieldType() const { return fieldType_; }
    // The tag goes on the inner text field, so that the delegate can tell rows apart.
    void setTag(long tag);

    std::shared_ptr<QVPreloginInnerField> textField() const { return textField_.lock(); }
    std::weak_ptr<QVPreloginFieldDelegate> delegate;

    // The years offered, newest first (birth-year rows only).
    const std::vector<std::string>& birthYearData() const { return birthYearData_; }
    const std::shared_ptr<UIPickerView>& yearPickerView() const { return yearPickerView_; }
    // The icon's image name for a state: "ic_<state>_<stem>".
    std::string imageNameForState(QVPreloginFieldState state) const;
    // The same for any row's icon named by `stem`.
    static std::string iconName(QVPreloginFieldState state, const std::string& stem);

    // UITextFieldDelegate.
    bool textFieldShouldBeginEditing(UITextField& textField) override;
    void textFieldDidBeginEditing(UITextField& textField) override;
    void textFieldDidEndEditing(UITextField& textField) override;
    bool textFieldShouldReturn(UITextField& textField) override;
    bool shouldChangeCharactersInRange(UITextField& textField, NSRange range,
                                       const std::string& replacementString) override;

    // The year picker.
    long numberOfComponentsInPickerView(UIPickerView& pickerView) override;
    long numberOfRowsInComponent(UIPickerView& pickerView, long component) override;
    std::optional<std::string> titleForRow(UIPickerView& pickerView, long row,
                                           long component) override;
    void didSelectRow(UIPickerView& pickerView, long row, long component) override;

    // Outlets, connected by the nib.
    std::weak_ptr<QVPreloginInnerField> textField_;
    std::weak_ptr<UIImageView> fieldImageView;
    std::weak_ptr<UIView> fieldDividerView;
    std::weak_ptr<NSLayoutConstraint> floatingFieldTopConstraint;

    // The row the picker shows first for an empty field: the year 30 years back.
    static constexpr long kDefaultBirthYearRow = 27;

  private:
    // Styles the row once its nib is embedded.
    void _commonInit() override;
    // The years from three years before the current (Gregorian) year down to 1900.
    static std::vector<std::string> _getBirthYears();

    void _setUpYearPicker();
    void _showYearPicker();
    void _reportValue(UITextField& textField, const std::string& value);

    QVPreloginFieldType fieldType_ = QVPreloginFieldType::Email;
    QVPreloginFieldState state_ = QVPreloginFieldState::Normal;
    std::string imageStem_ = "email";
    std::vector<std::string> birthYearData_;
    std::shared_ptr<UIPickerView> yearPickerView_;
};
