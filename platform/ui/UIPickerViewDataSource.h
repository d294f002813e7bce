#pragma once

#include <optional>
#include <string>

class UIPickerView;

// What a picker shows: its components (wheels) and their rows.
class UIPickerViewDataSource {
  public:
    virtual ~UIPickerViewDataSource() = default;
    virtual long numberOfComponentsInPickerView(UIPickerView& pickerView) = 0;
    virtual long numberOfRowsInComponent(UIPickerView& pickerView, long component) = 0;
};

// The rows' titles, and the news of a row chosen by spinning a wheel. Every method is optional.
class UIPickerViewDelegate {
  public:
    virtual ~UIPickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(UIPickerView& /*pickerView*/, long /*row*/,
                                                   long /*component*/) {
        return std::nullopt;
    }
    virtual void didSelectRow(UIPickerView& /*pickerView*/, long /*row*/, long /*component*/) {}
};
