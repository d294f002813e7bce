/*
 * Hosts one plug-in as its delegate and shows a form for its screen set. The plug-in's "load"
 * event fetches the signed-in account with accounts.getAccountInfo, and the answer builds one row
 * for each field name the first screen lists: a text field for each "profile." name and a check
 * box for each other name, then an error label and the Save and Cancel buttons. Save collects the
 * rows with formValues into {"profile", "data"} and submits them through the plug-in, and Cancel
 * closes it. "error" events fill the error label, "submit" events empty it, and every event then
 * goes on to the view's own delegate. layoutSubviews stacks the rows from the top in one centred
 * column and sets the scrollable height from them.
 */
#include "platform/identity/IdentityPluginView.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Log.h"
#include "platform/identity/IdentityRequest.h"
#include "platform/identity/IdentityResponse.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

namespace {

// Sizes are in points. With the row sizes below, a text row takes 20 + 4 + 40 + 14 = 78 and a
// check-box row takes 28 + 14 = 42.
constexpr CGFloat kMargin = 20;
constexpr CGFloat kLabelHeight = 20;
constexpr CGFloat kFieldHeight = 40;
constexpr CGFloat kFieldTextInset = 12;
constexpr CGFloat kRowSpacing = 14;
constexpr CGFloat kCheckSize = 28;
constexpr CGFloat kButtonHeight = 44;
constexpr CGFloat kMaximumFormWidth = 560;

std::shared_ptr<UIColor> fieldColor() {
    return UIColor::colorWithWhite(0.16, 1);
}

// Known names get fixed labels. Any other name uses its last key, with underscores turned into
// spaces and the first letter in upper case, so "data.subscriptions.news_letter" becomes "News
// letter". A name with no dot makes rfind return npos, which wraps to 0 in substr, so the whole
// name is used.
std::string labelForField(const std::string& name) {
    static const std::map<std::string, std::string> known = {
        {"profile.firstName", "First name"}, {"profile.lastName", "Last name"},
        {"profile.email", "E-mail"},         {"profile.birthYear", "Year of birth"},
        {"profile.gender", "Gender"},        {"profile.zip", "Postcode"}};
    if (const auto found = known.find(name); found != known.end()) {
        return found->second;
    }
    std::string label = name.substr(name.rfind('.') + 1);
    std::replace(label.begin(), label.end(), '_', ' ');
    if (!label.empty()) {
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    }
    return label;
}

// "data.subscriptions.news" as the pointer "/data/subscriptions/news".
nlohmann::json::json_pointer pointerForField(const std::string& name) {
    // isFieldName lets through no "/" or "~", so for names taken from fieldNames each dot simply
    // becomes a pointer step.
    std::string pointer = "/" + name;
    std::replace(pointer.begin(), pointer.end(), '.', '/');
    return nlohmann::json::json_pointer(pointer);
}

// "profile.<path>" or "data.<path>", the path's keys of letters, digits, "_" and "-" apart by
// dots: a key path into the account.
bool isFieldName(const std::string& name) {
    // rfind(prefix, 0) == 0 is a prefix test. An empty name fails it, so back() is never reached
    // on an empty string, and a bare "profile." is refused by its trailing dot.
    const bool known = name.rfind("profile.", 0) == 0 || name.rfind("data.", 0) == 0;
    return known && name.back() != '.' &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) {
               return std::isalnum(c) != 0 || c == '_' || c == '-' || c == '.';
           });
}

bool isProfileField(const std::string& name) {
    return name.rfind("profile.", 0) == 0;
}

// A number shows as its JSON text (1984 gives "1984"). A boolean, null, object or array shows as
// an empty field.
std::string textOf(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.is_number() ? value.dump() : std::string();
}

bool isDigits(const std::string& text) {
    // Nine digits at most keeps std::stol in range: the largest such value is 999999999.
    return !text.empty() && text.size() < 10 &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Builds one of the form's full-width buttons: white bold 16-point title on the given background,
// with rounded corners.
std::shared_ptr<UIButton> makeButton(const std::string& identifier, const std::string& title,
                                     std::shared_ptr<UIColor> background) {
    auto button = std::make_shared<UIButton>();
    button->accessibilityIdentifier = identifier;
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::boldSystemFontOfSize(16));
    button->setBackgroundColor(std::move(background));
    button->layer()->cornerRadius = 6;
    return button;
}

}  // namespace

IdentityPluginView::IdentityPluginView(const CGRect& frame) : UIScrollView(frame) {
    setBackgroundColor(UIColor::blackColor());
}

// A second call is logged and ignored, so plugin_ never changes once it is set.
void IdentityPluginView::loadPlugin(const std::string& plugin, const nlohmann::json& parameters) {
    if (plugin_) {
        LOG_ERROR("The plug-in view loads one plug-in only");
        return;
    }
    plugin_ = IdentityPlugin::make();
    // The plug-in gets the view only as a weak delegate, so the plug-in the view owns keeps no
    // strong hold on the view.
    plugin_->setDelegate(std::weak_ptr<IdentityPluginDelegate>(sharedAs<IdentityPluginView>()));
    plugin_->loadPlugin(plugin, parameters);
}

void IdentityPluginView::pluginDidFireEvent(IdentityPlugin& /*plugin*/,
                                            const nlohmann::json& event) {
    // An event without "eventName" reads as "", and then only goes on to the delegate.
    const std::string name = event.value("eventName", "");
    if (name == "load") {
        _loadAccountValues();
    } else if (name == "error") {
        _showError(event.value("errorMessage", "The changes could not be saved."));
    } else if (name == "submit") {
        // A new submit clears the previous refusal before the service answers.
        _showError({});
    }
    // The view's own handling runs first, so "load" has already started the account fetch when the
    // delegate hears of it.
    if (const auto listener = delegate.lock()) {
        listener->pluginViewDidFireEvent(*this, event);
    }
}

void IdentityPluginView::pluginDidFailWithError(IdentityPlugin& /*plugin*/, const NSError& error) {
    if (const auto listener = delegate.lock()) {
        listener->pluginViewDidFailWithError(*this, error);
    }
}

void IdentityPluginView::_loadAccountValues() {
    IdentityRequest::requestForMethod("accounts.getAccountInfo", nlohmann::json::object())
        .sendWithResponseHandler([weakSelf = std::weak_ptr<IdentityPluginView>(
                                      sharedAs<IdentityPluginView>())](
                                     const std::shared_ptr<IdentityResponse>& response,
                                     const std::optional<NSError>& error) {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            if (error) {
                // The pages still show, empty, as the service's would without the account.
                LOG_WARNING("The account's values could not be read: {}",
                            error->localizedDescription());
                self->_showForm(nlohmann::json::object());
                return;
            }
            // Only "profile" and "data" are kept. A missing one reads as null through operator[],
            // so no field finds a value under it and the row starts empty or unchecked.
            self->_showForm({{"profile", (*response)["profile"]}, {"data", (*response)["data"]}});
        });
}

std::optional<std::vector<std::string>> IdentityPluginView::fieldNames(
    const nlohmann::json& screenSet) {
    // Only a missing, non-array or empty "screens" gives no list at all. Only the first screen is
    // read.
    const auto screens = screenSet.find("screens");
    if (screens == screenSet.end() || !screens->is_array() || screens->empty()) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    const auto& screen = screens->front();
    const auto fields = screen.is_object() ? screen.find("fields") : screen.end();
    // A first screen that is no object, or has no "fields" array, gives an empty list, which makes
    // a form with only the buttons.
    if (!screen.is_object() || fields == screen.end() || !fields->is_array()) {
        return names;
    }
    for (const auto& name : *fields) {
        // Entries that are not strings, or fail isFieldName, are dropped. Duplicates are kept and
        // each gets its own row.
        if (name.is_string() && isFieldName(name.get_ref<const std::string&>())) {
            names.push_back(name.get<std::string>());
        }
    }
    return names;
}

void IdentityPluginView::_showForm(const nlohmann::json& account) {
    // plugin_ is set by loadPlugin, and this runs only after that plug-in's "load" event.
    const auto names = fieldNames(plugin_->screenSet());
    if (!names) {
        _showError("The screen set has no screens.");
        return;
    }
    for (const auto& name : *names) {
        Field field{name, std::make_shared<UILabel>(), nullptr, nullptr};
        field.label->setText(labelForField(field.name));
        field.label->setTextColor(UIColor::lightGrayColor());
        field.label->setFont(UIFont::systemFontOfSize(13));
        addSubview(field.label);
        const auto pointer = pointerForField(field.name);
        // A path that is missing from the account gives null, which later shows as an empty text
        // or an unchecked box.
        const nlohmann::json value = account.contains(pointer) ? account[pointer] : nullptr;
        // Every name that does not start with "profile." ("data.*" here) becomes a check box.
        if (isProfileField(field.name)) {
            field.text = std::make_shared<UITextField>();
            field.text->accessibilityIdentifier = field.name;
            field.text->setText(textOf(value));
            field.text->setTextColor(UIColor::whiteColor());
            field.text->setFont(UIFont::systemFontOfSize(16));
            field.text->setBackgroundColor(fieldColor());
            field.text->layer()->cornerRadius = 6;
            // The text keeps clear of the rounded edges.
            field.text->setLeftView(
                std::make_shared<UIView>(CGRectMake(0, 0, kFieldTextInset, kFieldHeight)));
            field.text->leftViewMode = UITextFieldViewMode::Always;
            field.text->setRightView(
                std::make_shared<UIView>(CGRectMake(0, 0, kFieldTextInset, kFieldHeight)));
            field.text->rightViewMode = UITextFieldViewMode::Always;
            if (field.name == "profile.birthYear") {
                field.text->keyboardType = UIKeyboardType::NumberPad;
            }
            field.text->returnKeyType = UIReturnKeyType::Done;
            // The return key ends editing through finishTyping, which takes the keyboard away.
            field.text->addTarget(sharedAs<IdentityPluginView>(), &IdentityPluginView::finishTyping,
                                  UIControlEventEditingDidEndOnExit);
            addSubview(field.text);
        } else {
            field.check = std::make_shared<UIButton>();
            field.check->accessibilityIdentifier = field.name;
            field.check->setImage(UIImage::imageNamed("btn_checkbox_unchecked"),
                                  UIControlStateNormal);
            field.check->setImage(UIImage::imageNamed("btn_checkbox_checked"),
                                  UIControlStateSelected);
            // Only a JSON true checks the box; 1 or "true" leaves it unchecked.
            field.check->setSelected(value.is_boolean() && value.get<bool>());
            field.check->addTarget(sharedAs<IdentityPluginView>(), &IdentityPluginView::toggle,
                                   UIControlEventTouchUpInside);
            addSubview(field.check);
        }
        fields_.push_back(std::move(field));
    }
    const auto self = sharedAs<IdentityPluginView>();
    saveButton_ = makeButton("saveButton", "Save", UIColor::colorWithRed(0.85, 0.11, 0.36, 1));
    saveButton_->addTarget(self, &IdentityPluginView::save, UIControlEventTouchUpInside);
    cancelButton_ = makeButton("cancelButton", "Cancel", fieldColor());
    cancelButton_->addTarget(self, &IdentityPluginView::cancel, UIControlEventTouchUpInside);
    errorLabel_ = std::make_shared<UILabel>();
    errorLabel_->accessibilityIdentifier = "pluginErrorLabel";
    errorLabel_->setTextColor(UIColor::colorWithRed(1, 0.4, 0.45, 1));
    errorLabel_->setFont(UIFont::systemFontOfSize(14));
    errorLabel_->numberOfLines = 0;
    // The label and buttons are placed by layoutSubviews after every field row.
    for (const auto& view : {std::static_pointer_cast<UIView>(errorLabel_),
                             std::static_pointer_cast<UIView>(saveButton_),
                             std::static_pointer_cast<UIView>(cancelButton_)}) {
        addSubview(view);
    }
    setNeedsLayout();
}

nlohmann::json IdentityPluginView::formValues() const {
    nlohmann::json form = {{"profile", nlohmann::json::object()},
                           {"data", nlohmann::json::object()}};
    for (const auto& field : fields_) {
        const auto pointer = pointerForField(field.name);
        if (field.check) {
            // Writing through the pointer builds the nested objects, so "data.subscriptions.news"
            // gives {"data": {"subscriptions": {"news": true}}}.
            form[pointer] = field.check->isSelected();
            continue;
        }
        const std::string& text = field.text->text();
        if (field.name == "profile.birthYear") {
            // A year is a number; anything else goes as typed for the service to refuse.
            if (isDigits(text)) {
                form[pointer] = std::stol(text);
            } else if (!text.empty()) {
                form[pointer] = text;
            }
            continue;
        }
        // Other text is sent as typed, an empty string included.
        form[pointer] = text;
    }
    return form;
}

void IdentityPluginView::finishTyping() {
    endEditing(true);
}

void IdentityPluginView::toggle(UIButton* sender) {
    // A null sender is ignored.
    if (sender) {
        sender->setSelected(!sender->isSelected());
    }
}

void IdentityPluginView::save(UIButton* /*sender*/) {
    // Before a plug-in is loaded, Save and Cancel do nothing.
    if (plugin_) {
        plugin_->submit(formValues());
    }
}

void IdentityPluginView::cancel(UIButton* /*sender*/) {
    if (plugin_) {
        plugin_->close();
    }
}

void IdentityPluginView::_showError(const std::string& message) {
    // Before the form is built there is no label, and the message is dropped. An empty message
    // gives the label zero height at the next layout.
    if (errorLabel_) {
        errorLabel_->setText(message);
        setNeedsLayout();
    }
}

void IdentityPluginView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    // The column is the width less both margins, capped at 560 and centred: bounds 400 wide give
    // width 360 at left 20, and bounds 800 wide give width 560 at left 120.
    const CGFloat width = std::min(bounds().size.width - 2 * kMargin, kMaximumFormWidth);
    const CGFloat left = (bounds().size.width - width) / 2;
    CGFloat y = kMargin;
    for (const auto& field : fields_) {
        if (field.text) {
            field.label->setFrame({{left, y}, {width, kLabelHeight}});
            y += kLabelHeight + 4;
            field.text->setFrame({{left, y}, {width, kFieldHeight}});
            y += kFieldHeight + kRowSpacing;
        } else {
            field.check->setFrame({{left, y}, {kCheckSize, kCheckSize}});
            // The label sits beside the box, centred on it: y + (28 - 20) / 2 = y + 4.
            field.label->setFrame({{left + kCheckSize + 10, y + (kCheckSize - kLabelHeight) / 2},
                                   {width - kCheckSize - 10, kLabelHeight}});
            y += kCheckSize + kRowSpacing;
        }
    }
    // The buttons are made together with the error label in _showForm, so they are placed only
    // once it exists.
    if (errorLabel_) {
        const CGFloat errorHeight = errorLabel_->text().value_or("").empty()
                                        ? 0
                                        : errorLabel_->sizeThatFits({width, 0}).height;
        errorLabel_->setFrame({{left, y}, {width, errorHeight}});
        // An empty message takes no height and no spacing. Two text rows and one check box with no
        // error put Save at 20 + 78 + 78 + 42 = 218, Cancel at 272 and the content height at 336.
        y += errorHeight + (errorHeight > 0 ? kRowSpacing : 0);
        saveButton_->setFrame({{left, y}, {width, kButtonHeight}});
        y += kButtonHeight + 10;
        cancelButton_->setFrame({{left, y}, {width, kButtonHeight}});
        y += kButtonHeight + kMargin;
    }
    setContentSize({bounds().size.width, y});
}
