/*
 * Drives an IdentityPluginView against the in-process IdentityTestServer and checks what the user
 * sees and what reaches the service. The fixture owns the server, a 375 by 600 view and a delegate
 * that records events and failures. loadSignedIn registers an account, loads a screen set and
 * waits for its form; tests then find controls by accessibility identifier, edit them, save and
 * wait for a named event. A last suite feeds hand-built screen-set JSON to the static fieldNames.
 */
#include "platform/identity/IdentityPluginView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/identity/IdentityService.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/testing/ViewFinder.h"
#include "tests/platform/identity/support/IdentityTestServer.h"

using testing::ElementsAre;

namespace {

using namespace lumora::test;

// Keeps event names and failures in arrival order so tests can compare whole sequences with
// ElementsAre.
class RecordingViewDelegate : public IdentityPluginViewDelegate {
  public:
    void pluginViewDidFireEvent(IdentityPluginView&, const nlohmann::json& event) override {
        eventNames.push_back(event["eventName"]);
    }
    void pluginViewDidFailWithError(IdentityPluginView&, const NSError& error) override {
        failures.push_back(error);
    }

    std::vector<std::string> eventNames;
    std::vector<NSError> failures;
};

class IdentityPluginViewTest : public testing::Test {
  protected:
    // Members are initialised before this body runs, so view and delegate already exist; the
    // server, declared first, is built before them and destroyed after them.
    IdentityPluginViewTest() { view->delegate = delegate; }

    // The wait ends once the first-name field is in the view tree, not on the load event.
    void loadSignedIn() {
        IdentityTestServer::registerAccount(
            "ada@example.com", {{"firstName", "Ada"}, {"lastName", "Lovell"}, {"birthYear", 1990}});
        view->loadPlugin(IdentityPlugin::kScreenSetPlugin, {{"screenSet", "qv-ProfileUpdate"}});
        // An ASSERT in a void helper leaves only the helper, so after a timeout the calling test
        // goes on to its own checks.
        ASSERT_TRUE(
            RunLoop::main().runUntil([&] { return field("profile.firstName") != nullptr; }, 10));
        // Forces layout so frames and contentSize are final before tests read them.
        view->layoutIfNeeded();
    }

    // Yields null when no view has the identifier, which tests use to check that a control is
    // absent.
    std::shared_ptr<UIView> part(const std::string& name) const {
        return ViewFinder(view).viewWithAccessibilityIdentifier(name);
    }
    // The cast also yields null when the view exists but is of another type.
    std::shared_ptr<UITextField> field(const std::string& name) const {
        return std::dynamic_pointer_cast<UITextField>(part(name));
    }
    std::shared_ptr<UIButton> check(const std::string& name) const {
        return std::dynamic_pointer_cast<UIButton>(part(name));
    }

    // Only the latest name is compared, so if another event follows the awaited one before the
    // loop looks, the wait runs to its limit.
    void waitForEvent(const std::string& name) {
        ASSERT_TRUE(RunLoop::main().runUntil(
            [&] { return !delegate->eventNames.empty() && delegate->eventNames.back() == name; },
            10));
    }

    IdentityTestServer identity;
    std::shared_ptr<IdentityPluginView> view =
        std::make_shared<IdentityPluginView>(CGRectMake(0, 0, 375, 600));
    std::shared_ptr<RecordingViewDelegate> delegate = std::make_shared<RecordingViewDelegate>();
};

TEST_F(IdentityPluginViewTest, ShowsTheScreenSetsFieldsWithTheAccountsValues) {
    loadSignedIn();

    EXPECT_EQ(field("profile.firstName")->text(), "Ada");
    EXPECT_EQ(field("profile.lastName")->text(), "Lovell");
    EXPECT_EQ(field("profile.birthYear")->text(), "1990");
    EXPECT_EQ(field("profile.email")->text(), "ada@example.com");
    ASSERT_TRUE(check("data.subscriptions.vantor_news"));
    EXPECT_FALSE(check("data.subscriptions.vantor_news")->isSelected());
    // Content taller than the cancel button's top means the form extends down to that button.
    EXPECT_GT(view->contentSize().height, part("cancelButton")->frame().origin.y);
    EXPECT_THAT(delegate->eventNames, ElementsAre("load"));
}

TEST_F(IdentityPluginViewTest, SavingSendsTheEditedFormAndPassesTheEventsOn) {
    loadSignedIn();
    field("profile.firstName")->setText("Ava");
    check("data.subscriptions.vantor_news")->setSelected(true);

    view->save(nullptr);
    waitForEvent("hide");

    EXPECT_THAT(delegate->eventNames, ElementsAre("load", "submit", "afterSubmit", "hide"));
    const auto info = IdentityTestServer::call("accounts.getAccountInfo");
    EXPECT_EQ((*info.response)["profile"]["firstName"], "Ava");
    // birthYear was not edited and still comes back as the number 1990, not as the text the field
    // shows.
    EXPECT_EQ((*info.response)["profile"]["birthYear"], 1990);
    EXPECT_EQ((*info.response)["data"]["subscriptions"]["vantor_news"], true);
}

TEST_F(IdentityPluginViewTest, ARefusalShowsTheServicesMessageAndKeepsTheForm) {
    loadSignedIn();
    field("profile.birthYear")->setText("nineteen");

    view->save(nullptr);
    waitForEvent("error");
    const auto error = std::dynamic_pointer_cast<UILabel>(part("pluginErrorLabel"));

    EXPECT_THAT(error->text().value_or(""), testing::HasSubstr("birthYear"));
    // A refused save leaves the plugin shown and the typed text in place.
    EXPECT_EQ(view->plugin()->state(), IdentityPlugin::State::Shown);
    EXPECT_EQ(field("profile.birthYear")->text(), "nineteen");
}

TEST_F(IdentityPluginViewTest, ALoadFailureReachesTheDelegateWithNoForm) {
    view->loadPlugin(IdentityPlugin::kScreenSetPlugin, {{"screenSet", "qv-Nothing"}});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !delegate->failures.empty(); }, 10));

    // An unknown screen set ends in a delegate failure with code 400006 and no form controls.
    EXPECT_EQ(delegate->failures[0].code, 400006);
    EXPECT_FALSE(part("saveButton"));
}

TEST_F(IdentityPluginViewTest, TheFieldsTextKeepsClearOfItsEdges) {
    loadSignedIn();
    const auto name = field("profile.firstName");

    const CGRect text = name->textRectForBounds(name->bounds());
    // At least 10 points between the field's bounds and its text rectangle on each side.
    EXPECT_GE(text.origin.x, 10);
    EXPECT_LE(CGRectGetMaxX(text), name->bounds().size.width - 10);
}

TEST(IdentityPluginViewFieldsTest, OnlyTheFirstScreensListedKeyPathsBecomeFields) {
    using Names = std::vector<std::string>;
    // Wraps one screen in a set, so each case below varies only the first screen.
    const auto screens = [](nlohmann::json first) {
        return nlohmann::json{{"screens", nlohmann::json::array({first})}};
    };
    // Only the dotted profile and data key paths survive, in listed order; the number, the bare
    // name, and paths with a tilde, an empty last part or a slash are dropped.
    EXPECT_EQ(IdentityPluginView::fieldNames(
                  screens({{"fields",
                            {"profile.firstName", "data.subscriptions.news", 7, "password",
                             "profile.a~b", "profile.", "data.x/y"}}})),
              Names({"profile.firstName", "data.subscriptions.news"}));
    // The service's answer may be anything: never an exception, at most no fields.
    for (const auto& first : {nlohmann::json("screen"), nlohmann::json::array({"profile.x"}),
                              nlohmann::json{{"fields", "profile.x"}}, nlohmann::json::object()}) {
        EXPECT_EQ(IdentityPluginView::fieldNames(screens(first)), Names()) << first.dump();
    }
    // Without a usable first screen the answer is nullopt, kept apart from a first screen that
    // yields an empty list.
    for (const auto& set :
         {nlohmann::json::object(), nlohmann::json{{"screens", "x"}},
          nlohmann::json{{"screens", nlohmann::json::array()}}, nlohmann::json::array()}) {
        EXPECT_EQ(IdentityPluginView::fieldNames(set), std::nullopt) << set.dump();
    }
}

}  // namespace
