/*
 * Checks IdentityPlugin, which loads a screen set from the identity server, reports its progress
 * to a delegate as named events or failures, and saves submitted forms to the signed-in account.
 * The fixture gives each plugin a recording delegate and runs the main run loop until something is
 * recorded. A load moves the plugin to Shown or Failed, and a save or close moves it to Hidden.
 * Later tests check that closing or releasing the plugin stops the events of work still under way.
 */
#include "platform/identity/IdentityPlugin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/identity/IdentityError.h"
#include "platform/identity/IdentityService.h"
#include "platform/net/HTTPClient.h"
#include "tests/platform/identity/support/IdentityTestServer.h"
#include "tests/platform/identity/support/RecordingSessionDelegate.h"

using testing::ElementsAre;

namespace {

using namespace lumora::test;

// Keeps every event and failure in arrival order so tests can compare whole sequences.
class RecordingPluginDelegate : public IdentityPluginDelegate {
  public:
    void pluginDidFireEvent(IdentityPlugin&, const nlohmann::json& event) override {
        events.push_back(event);
        eventNames.push_back(event["eventName"]);
    }
    void pluginDidFailWithError(IdentityPlugin&, const NSError& error) override {
        failures.push_back(error);
    }

    std::vector<nlohmann::json> events;
    std::vector<std::string> eventNames;
    std::vector<NSError> failures;
};

class IdentityPluginTest : public testing::Test {
  protected:
    IdentityPluginTest() { plugin->setDelegate(delegate); }

    // Waits up to 10 seconds for either an event or a failure, so load returns once loading
    // succeeds or fails.
    void load(const std::string& name = IdentityPlugin::kScreenSetPlugin,
              const nlohmann::json& parameters = {{"screenSet", "qv-ProfileUpdate"}}) {
        plugin->loadPlugin(name, parameters);
        ASSERT_TRUE(RunLoop::main().runUntil(
            [&] { return !delegate->eventNames.empty() || !delegate->failures.empty(); }, 10));
    }

    // Compares only the latest event name, so it is called after load has recorded at least one
    // event.
    void waitForEvent(const std::string& name) {
        ASSERT_TRUE(
            RunLoop::main().runUntil([&] { return delegate->eventNames.back() == name; }, 10));
    }

    IdentityTestServer identity;
    std::shared_ptr<IdentityPlugin> plugin = IdentityPlugin::make();
    std::shared_ptr<RecordingPluginDelegate> delegate = std::make_shared<RecordingPluginDelegate>();
};

TEST_F(IdentityPluginTest, LoadsTheProfileScreenSet) {
    load();

    EXPECT_THAT(delegate->eventNames, ElementsAre("load"));
    EXPECT_EQ(delegate->events[0]["screenSetID"], "qv-ProfileUpdate");
    EXPECT_EQ(plugin->state(), IdentityPlugin::State::Shown);
    EXPECT_EQ(plugin->screenSet()["screenSetID"], "qv-ProfileUpdate");
    // One screen-set request was made, and the plugin keeps the answered screen set.
    EXPECT_EQ(identity.requestCount("accounts.getScreenSets"), 1U);
}

struct LoadFailure {
    const char* name;
    std::string plugin;
    nlohmann::json parameters;
    long errorCode;
    std::size_t requests;
};

void PrintTo(const LoadFailure& value, std::ostream* out) {
    *out << value.name;
}

class LoadFailureTest : public IdentityPluginTest,
                        public testing::WithParamInterface<LoadFailure> {};

// Each failure reaches the delegate once with no events, and the plugin ends Failed. The request
// count shows whether the failure was found before the server was asked.
TEST_P(LoadFailureTest, ReachesTheDelegate) {
    load(GetParam().plugin, GetParam().parameters);

    ASSERT_EQ(delegate->failures.size(), 1U);
    EXPECT_EQ(delegate->failures[0].code, GetParam().errorCode);
    EXPECT_TRUE(delegate->eventNames.empty());
    EXPECT_EQ(plugin->state(), IdentityPlugin::State::Failed);
    EXPECT_EQ(identity.calls().size(), GetParam().requests);
}

// An unknown plugin name or a missing or non-text screenSet is refused without any request. An
// unknown screen set costs one request and carries the service's code 400006.
INSTANTIATE_TEST_SUITE_P(Failures, LoadFailureTest,
                         testing::Values(LoadFailure{"UnknownPlugin",
                                                     "comments.commentsUI",
                                                     {{"screenSet", "qv-ProfileUpdate"}},
                                                     IdentityErrorCodeInvalidRequestFormat,
                                                     0},
                                         LoadFailure{"NoScreenSet",
                                                     IdentityPlugin::kScreenSetPlugin,
                                                     nlohmann::json::object(),
                                                     IdentityErrorCodeMissingRequiredParameter, 0},
                                         LoadFailure{"ScreenSetNotAString",
                                                     IdentityPlugin::kScreenSetPlugin,
                                                     {{"screenSet", 7}},
                                                     IdentityErrorCodeMissingRequiredParameter,
                                                     0},
                                         LoadFailure{"UnknownScreenSet",
                                                     IdentityPlugin::kScreenSetPlugin,
                                                     {{"screenSet", "qv-Nothing"}},
                                                     400006,
                                                     1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(IdentityPluginTest, SavingTheFormUpdatesTheAccountAndHides) {
    auto sessionDelegate = std::make_shared<RecordingSessionDelegate>();
    IdentityService::setSessionDelegate(sessionDelegate);
    IdentityTestServer::registerAccount("ada@example.com");
    load();

    // A dotted data key in the form nests under subscriptions in the account, as the later
    // getAccountInfo shows.
    plugin->submit(
        {{"profile", {{"firstName", "Ava"}}}, {"data", {{"subscriptions.vantor_news", true}}}});
    waitForEvent("hide");

    EXPECT_THAT(delegate->eventNames, ElementsAre("load", "submit", "afterSubmit", "hide"));
    EXPECT_EQ(plugin->state(), IdentityPlugin::State::Hidden);
    // login comes from registerAccount, and infoChanged from the saved form.
    EXPECT_THAT(sessionDelegate->calls, ElementsAre("login", "infoChanged"));
    const auto info = IdentityTestServer::call("accounts.getAccountInfo");
    EXPECT_EQ((*info.response)["profile"]["firstName"], "Ava");
    EXPECT_EQ((*info.response)["data"]["subscriptions"]["vantor_news"], true);
}

TEST_F(IdentityPluginTest, ARefusedFormStaysShownWithTheServiceError) {
    IdentityTestServer::registerAccount("bob@example.com");
    IdentityTestServer::registerAccount("ada@example.com");
    load();

    // bob's address belongs to another account, so the save is refused with the service's code.
    // The plugin stays Shown so the form can be corrected.
    plugin->submit({{"profile", {{"email", "bob@example.com"}}}});
    waitForEvent("error");

    EXPECT_EQ(delegate->events.back()["errorCode"], 403043);
    EXPECT_EQ(plugin->state(), IdentityPlugin::State::Shown);
}

TEST_F(IdentityPluginTest, SavingWhileSignedOutIsUnauthorised) {
    load();

    plugin->submit({{"profile", {{"firstName", "Ava"}}}});
    waitForEvent("error");

    EXPECT_EQ(delegate->events.back()["errorCode"], 403005);
}

TEST_F(IdentityPluginTest, ClosingHidesOnceAndEndsThePages) {
    load();

    // The second close adds no second hide, and the submit after closing sends nothing to the
    // server.
    plugin->close();
    plugin->close();
    plugin->submit({{"profile", {{"firstName", "Ava"}}}});
    RunLoop::main().drain();

    EXPECT_THAT(delegate->eventNames, ElementsAre("load", "hide"));
    EXPECT_EQ(identity.requestCount("accounts.setAccountInfo"), 0U);
}

TEST_F(IdentityPluginTest, AClosedOrReleasedPluginReportsNoLateLoad) {
    // The first plugin is closed and the second released while each still has its screen-set
    // request open.
    plugin->loadPlugin(IdentityPlugin::kScreenSetPlugin, {{"screenSet", "qv-ProfileUpdate"}});
    plugin->close();
    auto released = IdentityPlugin::make();
    released->setDelegate(delegate);
    released->loadPlugin(IdentityPlugin::kScreenSetPlugin, {{"screenSet", "qv-ProfileUpdate"}});
    released.reset();

    // Waits until both requests reached the server and the client has no task left, so both
    // answers have been delivered before the events are checked.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] {
            return identity.requestCount("accounts.getScreenSets") == 2 &&
                   HTTPClient::shared().activeTaskCount() == 0;
        },
        10));
    RunLoop::main().drain();

    // Only the close's hide is recorded: neither late answer produced a load event.
    EXPECT_THAT(delegate->eventNames, ElementsAre("hide"));
}

}  // namespace
