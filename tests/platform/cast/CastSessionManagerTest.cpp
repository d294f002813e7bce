/*
 * Tests the cast session manager, the device discovery it reads, the cast button and the device
 * chooser, both plain and drawn as a system sheet, against the one receiver the fixture puts on
 * the network. Each test drives the sender through the shared cast context, calls pump() so
 * answers given on a later turn arrive, and then checks what the recorder heard. Each recorded
 * event ends in "(current)" or "(none)", telling whether a connected session existed when the
 * listener was called. That suffix is what lets tests check that the current session is set before
 * start callbacks and cleared before end callbacks.
 */
#include "platform/cast/CastSessionManager.h"

#include <gmock/gmock.h>

#include "platform/cast/CastButton.h"
#include "platform/cast/CastDeviceChooser.h"
#include "platform/cast/CastError.h"
#include "platform/ui/UISystemSheet.h"
#include "platform/ui/testing/Finger.h"
#include "platform/ui/testing/ViewFinder.h"
#include "tests/platform/cast/CastScenario.h"
#include "tests/platform/ui/SystemSheetMotion.h"

using testing::ElementsAre;

namespace lumora::test {
namespace {

class CastSessionManagerTest : public CastScenario {};

TEST_F(CastSessionManagerTest, TheCurrentSessionIsSetBeforeStartedAndClearedBeforeEnded) {
    // Both orders of the plain and cast callbacks are run. castCallbacksFirst only swaps which of
    // each pair comes first; in either order the session is already current at a start and already
    // gone at an end.
    for (const bool castFirst : {false, true}) {
        SCOPED_TRACE(castFirst);
        // The recorder outlives the loop, so its events are cleared for each round to be checked
        // on its own four.
        recorder->events.clear();
        sessions().castCallbacksFirst = castFirst;
        EXPECT_TRUE(sessions().startSessionWithDevice(receiver->device()));
        EXPECT_FALSE(sessions().hasConnectedCastSession()) << "a start answers on a later turn";
        pump();
        ASSERT_TRUE(sessions().hasConnectedCastSession());
        EXPECT_EQ(sessions().currentCastSession()->device().friendlyName, "Living Room TV");
        EXPECT_TRUE(sessions().endSessionAndStopCasting(false));
        pump();
        EXPECT_FALSE(sessions().hasConnectedCastSession());
        if (castFirst) {
            EXPECT_THAT(recorder->events, ElementsAre("cast started (current)", "started (current)",
                                                      "cast ended (none)", "ended (none)"));
        } else {
            EXPECT_THAT(recorder->events, ElementsAre("started (current)", "cast started (current)",
                                                      "ended (none)", "cast ended (none)"));
        }
    }
    // Each round made one end request passing false, so two entries are recorded.
    EXPECT_THAT(sessions().endRequests(), ElementsAre(false, false));
    // With the session already ended there is nothing to end, so the call returns false.
    EXPECT_FALSE(sessions().endSessionAndStopCasting(false)) << "no session to end";
}

// Each of the three failures yields a "failed" and "cast failed" pair with no current session.
// lastError is overwritten each time, so it ends up holding the third failure's error.
TEST_F(CastSessionManagerTest, AStartThatFailsLeavesNoCurrentSession) {
    // Refused by the receiver, by a receiver of another application, and a device gone.
    receiver->refuseNextSession(CastErrorMake(CastErrorCodeNetworkError, "no route"));
    sessions().startSessionWithDevice(receiver->device());
    pump();
    // This receiver runs "ANOTHER" rather than the sender's LUMORA01, so a start with it fails.
    const auto other = CastReceiver::make({{"tv-2", "Bedroom TV"}, "ANOTHER", url("x"), 1});
    discovery().addReceiver(other);
    sessions().startSessionWithDevice(other->device());
    pump();
    // This device was never added to discovery.
    sessions().startSessionWithDevice({"tv-9", "Gone TV"});
    pump();
    EXPECT_THAT(recorder->events,
                ElementsAre("failed (none)", "cast failed (none)", "failed (none)",
                            "cast failed (none)", "failed (none)", "cast failed (none)"));
    EXPECT_FALSE(sessions().hasConnectedCastSession());
    // The last failure is the unknown device, so its device-unavailable code is what remains.
    ASSERT_TRUE(recorder->lastError);
    EXPECT_EQ(recorder->lastError->code, CastErrorCodeDeviceUnavailable);
}

TEST_F(CastSessionManagerTest, ASuspendedSessionStaysCurrentAndLosesWhatIsSentMeanwhile) {
    const auto session = connect();
    ASSERT_TRUE(session);
    // A dropped connection suspends the session rather than ending it, so it stays current.
    receiver->dropConnection();
    pump();
    EXPECT_TRUE(sessions().hasConnectedCastSession());
    EXPECT_EQ(session->connectionState(), CastConnectionState::Suspended);
    // sendTextMessage returns an error only when the message was not sent; here the channel is not
    // connected.
    const auto error = channel->sendTextMessage(R"({"eventType":"status-request"})");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, CastErrorCodeChannelNotConnected);
    // A message the receiver sends while suspended is lost: it never reaches the recorder, even
    // after the reconnect.
    receiver->sendRaw(R"({"eventType":"content-end"})");
    pump();
    EXPECT_TRUE(recorder->messages.empty());

    receiver->reconnect();
    pump();
    // send fails the test if an error comes back. The receiver's answer to it becomes the one
    // recorded message.
    send({{"eventType", "status-request"}});
    // The recorder overrides only the cast form of the suspend callback, so there is one suspend
    // line but two resume lines.
    EXPECT_THAT(recorder->events, ElementsAre("started (current)", "cast started (current)",
                                              "cast suspended (current)", "resumed (current)",
                                              "cast resumed (current)"));
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0]["eventSubType"], "idle");
}

TEST_F(CastSessionManagerTest, ChannelsAreOnePerNamespaceAndHearOnlyTheirOwn) {
    const auto session = connect();
    ASSERT_TRUE(session);
    // connect() already added this channel. Adding it again, or adding another channel for the
    // same namespace, is refused.
    EXPECT_FALSE(session->addChannel(channel));
    EXPECT_FALSE(
        session->addChannel(std::make_shared<CastGenericChannel>(CastReceiver::kMessageNamespace)));
    EXPECT_EQ(session->channels().size(), 1u);
    // A message on another namespace does not reach the channel, so only one player-ready is
    // heard.
    receiver->sendRaw(R"({"eventType":"player-ready"})", "urn:x-cast:other");
    receiver->sendRaw(R"({"eventType":"player-ready"})");
    pump();
    EXPECT_THAT(recorder->eventTypes(), ElementsAre("player-ready"));

    // Removing the channel disconnects it. Its sends then return an error, and a returned error
    // reads as true.
    EXPECT_TRUE(session->removeChannel(channel));
    EXPECT_FALSE(channel->isConnected());
    EXPECT_TRUE(channel->sendTextMessage("{}"));
    EXPECT_TRUE(session->channels().empty());
}

TEST_F(CastSessionManagerTest, DevicesComeAndGoAndARenameReachesTheSession) {
    // The fixture added tv-1 before the first pump, so one list change has been heard.
    pump();
    EXPECT_EQ(recorder->deviceListChanges, 1);
    EXPECT_EQ(discovery().deviceCount(), 1u);
    const auto second = makeReceiver("tv-2", "Bedroom TV");
    EXPECT_TRUE(discovery().addReceiver(second));
    // A second receiver with an existing id is refused and causes no list change; the count after
    // the pump is 2, not 3.
    EXPECT_FALSE(discovery().addReceiver(makeReceiver("tv-2", "Copy"))) << "one receiver per id";
    pump();
    EXPECT_EQ(recorder->deviceListChanges, 2);
    EXPECT_EQ(discovery().deviceCount(), 2u);

    connect();
    // A rename during a session reaches session listeners as didUpdateDevice, recorded as "device
    // Lounge TV".
    discovery().renameDevice("tv-1", "Lounge TV");
    pump();
    EXPECT_EQ(sessions().currentCastSession()->device().friendlyName, "Lounge TV");

    // Removing the device in session ends the session. didEndSession then stores the
    // device-unavailable error.
    discovery().removeDevice("tv-1");
    pump();
    EXPECT_EQ(discovery().deviceCount(), 1u);
    EXPECT_FALSE(sessions().hasConnectedCastSession());
    EXPECT_THAT(recorder->events,
                ElementsAre("started (current)", "cast started (current)",
                            "device Lounge TV (current)", "ended (none)", "cast ended (none)"));
    ASSERT_TRUE(recorder->lastError);
    EXPECT_EQ(recorder->lastError->code, CastErrorCodeDeviceUnavailable);
}

TEST_F(CastSessionManagerTest, TheCastButtonOpensTheDeviceChooser) {
    const auto button = CastButton::make({{0, 0}, {44, 44}});
    EXPECT_FALSE(button->isSelected());
    // With no presenter set, the tap opens the context's own chooser, which lists the one
    // discovered device.
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    const auto chooser = CastContext::sharedInstance().presentedDeviceChooser();
    ASSERT_TRUE(chooser);
    ASSERT_EQ(chooser->devices().size(), 1u);
    // An unknown name returns false and leaves the chooser open.
    EXPECT_FALSE(chooser->chooseDeviceNamed("Nowhere TV"));
    EXPECT_TRUE(chooser->isOpen());
    // Choosing closes the chooser at once. The button turns selected only after the pump, once the
    // session has connected.
    EXPECT_TRUE(chooser->chooseDeviceNamed("Living Room TV"));
    EXPECT_FALSE(CastContext::sharedInstance().presentedDeviceChooser());
    pump();
    EXPECT_TRUE(button->isSelected());

    std::shared_ptr<CastDeviceChooser> presented;
    // A set presenter receives the chooser instead of the context keeping it; presented is
    // captured by reference.
    CastContext::sharedInstance().setDeviceChooserPresenter(
        [&](std::shared_ptr<CastDeviceChooser> chooser) { presented = std::move(chooser); });
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->connectedDevice()->friendlyName, "Living Room TV");
    // The second stopCasting meets an already closed chooser, so only one end request is made,
    // with true.
    presented->stopCasting();
    presented->stopCasting();
    pump();
    EXPECT_FALSE(button->isSelected());
    EXPECT_THAT(sessions().endRequests(), ElementsAre(true)) << "a closed chooser does nothing";
}

// The chooser as the system draws it: the devices found to start a session; while in session the
// device with "Stop casting". A tap on the dimmed screen leaves things as they are.
TEST_F(CastSessionManagerTest, TheChooserSheetStartsAndStopsCasting) {
    const auto button = CastButton::make({{0, 0}, {44, 44}});
    // Advancing the clock by the slide duration lets the previously answered sheet finish leaving
    // before the tap. The sheet is then laid out so that ViewFinder can see its views.
    const auto open = [&] {
        // The sheet answered before has slid away.
        clock.advance(UISystemSheet::kSlideDuration);
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        const auto sheets = UISystemSheet::presentedSheets();
        EXPECT_EQ(sheets.size(), 1u);
        sheets.at(0)->layoutIfNeeded();
        return sheets.at(0);
    };
    // Finds every view with the given accessibility identifier and taps the one at index,
    // requiring the tap to be delivered.
    const auto tap = [](const std::string& identifier, std::size_t index = 0) {
        const auto views = ViewFinder().allViews();
        std::vector<std::shared_ptr<UIView>> found;
        std::copy_if(views.begin(), views.end(), std::back_inserter(found),
                     [&](const auto& view) { return view->accessibilityIdentifier == identifier; });
        // Inside this void lambda, a failed ASSERT returns only from the lambda, and the test
        // carries on.
        ASSERT_GT(found.size(), index) << identifier;
        EXPECT_EQ(Finger::tapView(*found[index]), TapOutcome::Delivered) << identifier;
    };

    const auto choosing = open();
    EXPECT_EQ(choosing->title(), "Cast to");
    ASSERT_EQ(choosing->choices().size(), 1u);
    EXPECT_EQ(choosing->choices()[0].title, "Living Room TV");
    EXPECT_TRUE(ViewFinder().viewWithText("Living Room TV"));
    // Tapping the device closes both the sheet and the chooser at once; the session connects only
    // after the pump.
    tap("castDeviceChooser.choice");
    EXPECT_TRUE(UISystemSheet::presentedSheets().empty());
    EXPECT_FALSE(CastContext::sharedInstance().presentedDeviceChooser());
    pump();
    ASSERT_TRUE(sessions().hasConnectedCastSession());

    const auto connected = open();
    EXPECT_EQ(connected->title(), "Living Room TV");
    ASSERT_EQ(connected->choices().size(), 1u);
    EXPECT_EQ(connected->choices()[0].title, "Stop casting");
    EXPECT_TRUE(connected->choices()[0].destructive);
    // The point lies inside the button's frame, yet with the sheet up the tap lands on the dimmed
    // backdrop. The sheet closes and the session stays.
    EXPECT_EQ(Finger::tapAtPoint({10, 10}), TapOutcome::Delivered);
    EXPECT_TRUE(UISystemSheet::presentedSheets().empty());
    EXPECT_FALSE(CastContext::sharedInstance().presentedDeviceChooser());
    pump();
    EXPECT_TRUE(sessions().hasConnectedCastSession());

    // open waits out the slide again, so the dismissed sheet is gone before the next tap.
    open();
    EXPECT_TRUE(ViewFinder().viewWithText("Stop casting"));
    tap("castDeviceChooser.choice");
    pump();
    EXPECT_FALSE(sessions().hasConnectedCastSession());
    // Only this stop made an end request, and it passed true.
    EXPECT_THAT(sessions().endRequests(), ElementsAre(true));
}

// The chooser on screen follows the session and the devices: a session the television ends
// turns "Stop casting" back into the devices to cast to, and one started elsewhere the other way.
TEST_F(CastSessionManagerTest, TheChooserSheetFollowsTheSessionWhileItShows) {
    const auto button = CastButton::make({{0, 0}, {44, 44}});
    // Reads the one presented sheet as its title followed by its choice titles. With any other
    // number of sheets, it records a failure and returns an empty list.
    const auto shown = [] {
        const auto sheets = UISystemSheet::presentedSheets();
        std::vector<std::string> lines;
        if (sheets.size() != 1u) {
            ADD_FAILURE() << sheets.size() << " sheets";
            return lines;
        }
        lines.push_back(sheets[0]->title());
        for (const auto& choice : sheets[0]->choices()) {
            lines.push_back(choice.title);
        }
        return lines;
    };
    connect();
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_THAT(shown(), ElementsAre("Living Room TV", "Stop casting"));

    // The receiver ending the session turns the open sheet into the device list without closing
    // it.
    receiver->endSession(std::nullopt);
    pump();
    EXPECT_THAT(shown(), ElementsAre("Cast to", "Living Room TV"));
    EXPECT_TRUE(ViewFinder().viewWithText("Cast to"));
    EXPECT_FALSE(ViewFinder().viewWithText("Stop casting"));

    // A newly found device is appended to the open sheet's choices.
    discovery().addReceiver(makeReceiver("tv-2", "Bedroom TV"));
    pump();
    EXPECT_THAT(shown(), ElementsAre("Cast to", "Living Room TV", "Bedroom TV"));

    // A session started in code rather than from the sheet turns the same open sheet into its stop
    // form.
    sessions().startSessionWithDevice(receiver->device());
    pump();
    EXPECT_THAT(shown(), ElementsAre("Living Room TV", "Stop casting"));
    // Choice 0 is "Stop casting": it ends the session and closes the sheet.
    UISystemSheet::presentedSheets().at(0)->choose(0);
    pump();
    EXPECT_FALSE(sessions().hasConnectedCastSession());
    EXPECT_TRUE(UISystemSheet::presentedSheets().empty());
}

TEST_F(CastSessionManagerTest, TheChooserSheetSlidesUpAndBackDown) {
    const auto button = CastButton::make({{0, 0}, {44, 44}});
    // The first action opens the sheet through the button and the second cancels it. The shared
    // helper checks the slide in both directions against the clock.
    expectSheetSlidesUpAndDown(
        clock, [&] { button->sendActionsForControlEvents(UIControlEventTouchUpInside); },
        [] { UISystemSheet::presentedSheets().at(0)->cancel(); });
    EXPECT_FALSE(CastContext::sharedInstance().presentedDeviceChooser());
}

}  // namespace
}  // namespace lumora::test
