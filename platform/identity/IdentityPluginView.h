#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/identity/IdentityPlugin.h"
#include "platform/identity/IdentityPluginViewDelegate.h"
#include "platform/ui/UIScrollView.h"

class UIButton;
class UILabel;
class UITextField;

// The identity library's view of a hosted plug-in. Once the screen set has loaded it shows the
// set's fields filled with the signed-in account's values ("profile.*" as text fields, "data.*"
// as check boxes), each with its field name as accessibility identifier, a "saveButton" that
// submits them and a "cancelButton" that closes the pages; the service's refusal shows under
// the form. The plug-in's events pass on to the delegate.
class IdentityPluginView : public UIScrollView, public IdentityPluginDelegate {
  public:
    explicit IdentityPluginView(const CGRect& frame = CGRectZero);

    // Held weakly.
    std::weak_ptr<IdentityPluginViewDelegate> delegate;

    void loadPlugin(const std::string& plugin, const nlohmann::json& parameters);
    const std::shared_ptr<IdentityPlugin>& plugin() const { return plugin_; }

    // What the form holds now: {"profile": {...}, "data": {...}}.
    nlohmann::json formValues() const;
    void save(UIButton* sender);
    void cancel(UIButton* sender);
    // A check box's tap.
    void toggle(UIButton* sender);
    // A field's return key: the form's typing is done, the keyboard goes.
    void finishTyping();

    void pluginDidFireEvent(IdentityPlugin& plugin, const nlohmann::json& event) override;
    void pluginDidFailWithError(IdentityPlugin& plugin, const NSError& error) override;

    void layoutSubviews() override;

    // The field names the screen set's first screen lists ("profile.<key>" or "data.<key
    // path>"; any other entry is skipped, a screen without a list has none); nothing when the
    // set has no screens.
    static std::optional<std::vector<std::string>> fieldNames(const nlohmann::json& screenSet);

  private:
    struct Field {
        std::string name;  // "profile.firstName", "data.subscriptions.news"
        std::shared_ptr<UILabel> label;
        std::shared_ptr<UITextField> text;
        std::shared_ptr<UIButton> check;
    };

    void _loadAccountValues();
    void _showForm(const nlohmann::json& account);
    void _showError(const std::string& message);

    std::shared_ptr<IdentityPlugin> plugin_;
    std::vector<Field> fields_;
    std::shared_ptr<UIButton> saveButton_;
    std::shared_ptr<UIButton> cancelButton_;
    std::shared_ptr<UILabel> errorLabel_;
};
