/*
 * Tests UIApplication through a delegate that logs each callback and notification observers that
 * log each state notification's name into the same Log. Sharing one log lets a test check that the
 * delegate hears of a change before the notification is posted. The tests cover launch and state
 * changes, memory warnings, delivery of the remote notification token, background task expiry,
 * nested ignoring of interaction events, which URL schemes open, and window ordering, the key
 * window and hit testing.
 */
#include <gmock/gmock.h>

#include "platform/ui/UIWindow.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/ui/UITestEnvironment.h"

using testing::ElementsAre;

namespace {

using Log = std::vector<std::string>;

class RecordingDelegate : public UIApplicationDelegate {
  public:
    // Keeps a reference, not a copy, so entries land in the fixture's log.
    explicit RecordingDelegate(Log& log) : log_(log) {}
    bool didFinishLaunchingWithOptions(UIApplication&, const nlohmann::json&) override {
        log_.push_back("delegate launched");
        return true;
    }
    void applicationDidBecomeActive(UIApplication&) override { log_.push_back("delegate active"); }
    void applicationWillResignActive(UIApplication&) override { log_.push_back("delegate resign"); }
    void applicationDidEnterBackground(UIApplication&) override {
        log_.push_back("delegate background");
    }
    void applicationWillEnterForeground(UIApplication&) override {
        log_.push_back("delegate foreground");
    }
    void applicationDidReceiveMemoryWarning(UIApplication&) override {
        log_.push_back("delegate memory warning");
    }
    void didRegisterForRemoteNotificationsWithDeviceToken(
        UIApplication&, const std::vector<std::uint8_t>& token) override {
        log_.push_back("token of " + std::to_string(token.size()) + " bytes");
    }

  private:
    Log& log_;
};

class UIApplicationTest : public UITest {
  protected:
    UIApplicationTest() {
        application().setDelegate(std::make_shared<RecordingDelegate>(log));
        for (const char* name :
             {UIApplicationDidBecomeActiveNotification, UIApplicationWillResignActiveNotification,
              UIApplicationDidEnterBackgroundNotification,
              UIApplicationWillEnterForegroundNotification,
              UIApplicationDidReceiveMemoryWarningNotification}) {
            // Each observer appends the notification's name, interleaving with the delegate's
            // entries in the order they happen.
            NSNotificationCenter::defaultCenter().addObserverForName(
                name, nullptr, [this](const NSNotification& n) { log.push_back(n.name); });
        }
    }

    static UIApplication& application() { return UIApplication::sharedApplication(); }

    // Each window is 100x100 at the origin, so every window covers the hit point (50,50) used
    // below.
    std::shared_ptr<UIWindow> window(UIWindowLevel level, const std::string& name) {
        auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 100, 100));
        window->windowLevel = level;
        window->accessibilityIdentifier = name;
        return window;
    }

    Log log;
};

// Identifiers in the order given, so ElementsAre can check window order.
std::vector<std::string> names(const std::vector<std::shared_ptr<UIWindow>>& windows) {
    std::vector<std::string> result;
    for (const auto& window : windows) {
        result.push_back(window->accessibilityIdentifier);
    }
    return result;
}

}  // namespace

TEST_F(UIApplicationTest, StateChangesTellTheDelegateThenPostTheNotification) {
    // launch both finishes launching and becomes active, so the log opens with launched, then
    // active.
    application().launch();
    EXPECT_EQ(UIApplicationState::Active, application().applicationState());
    application().enterBackground();
    EXPECT_EQ(UIApplicationState::Background, application().applicationState());
    application().enterForeground();
    // Each change reaches the delegate before its notification. Going to the background first
    // resigns active, and coming back enters the foreground and then becomes active again.
    EXPECT_THAT(log, ElementsAre("delegate launched", "delegate active",
                                 UIApplicationDidBecomeActiveNotification, "delegate resign",
                                 UIApplicationWillResignActiveNotification, "delegate background",
                                 UIApplicationDidEnterBackgroundNotification, "delegate foreground",
                                 UIApplicationWillEnterForegroundNotification, "delegate active",
                                 UIApplicationDidBecomeActiveNotification));
}

TEST_F(UIApplicationTest, AMemoryWarningTellsTheDelegateThenTheCaches) {
    application().receiveMemoryWarning();
    EXPECT_THAT(log, ElementsAre("delegate memory warning",
                                 UIApplicationDidReceiveMemoryWarningNotification));
}

TEST_F(UIApplicationTest, TheDeviceTokenArrivesOnALaterTurn) {
    application().registerUserNotificationSettings(UIUserNotificationSettings::settingsForTypes(
        UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert));
    application().registerForRemoteNotifications();
    EXPECT_TRUE(log.empty());
    // The token is delivered on a later run-loop turn, so advance(0), with no time passing, is
    // enough to get it.
    advance(0);
    EXPECT_THAT(log, ElementsAre("token of 32 bytes"));
    // Badge, sound and alert combined give 7, and the registered settings are kept.
    EXPECT_EQ(7u, application().userNotificationSettings()->types);
}

TEST_F(UIApplicationTest, BackgroundTasksExpireUnlessEndedOrBackInFront) {
    int expired = 0;
    application().launch();
    const auto ended = application().beginBackgroundTaskWithExpirationHandler([&] { ++expired; });
    application().beginBackgroundTaskWithExpirationHandler([&] { ++expired; });
    // One task is ended and one left open, so at most one expiry counts per stay in the
    // background.
    application().endBackgroundTask(ended);
    application().enterBackground();
    // 179 s is short of expiry; the 180th second expires the open task once.
    advance(179);
    EXPECT_EQ(0, expired);
    advance(1);
    EXPECT_EQ(1, expired);

    // The task left open expires again in the next stay in the background, but not in one cut
    // short by coming back to the front.
    application().enterForeground();
    application().enterBackground();
    advance(180);
    EXPECT_EQ(2, expired);
    application().enterForeground();
    application().enterBackground();
    // This background stay ends before any time passes, so the 400 s spent in front expires
    // nothing.
    application().enterForeground();
    advance(400);
    EXPECT_EQ(2, expired);
}

TEST_F(UIApplicationTest, EndingABackgroundTaskTwiceIsLogged) {
    lumora::test::LogCapture capture;
    const auto task = application().beginBackgroundTaskWithExpirationHandler(nullptr);
    application().endBackgroundTask(task);
    EXPECT_EQ(capture.text(), "");
    // A second end on the same identifier logs a message containing "is not open", and the open
    // count stays at zero.
    application().endBackgroundTask(task);
    EXPECT_THAT(capture.text(), testing::HasSubstr("is not open"));
    EXPECT_EQ(application().openBackgroundTaskCount(), 0u);
}

TEST_F(UIApplicationTest, IgnoringTouchesNestsAndNeverGoesBelowZero) {
    // Begins and ends are counted, so two begins need two ends.
    application().beginIgnoringInteractionEvents();
    application().beginIgnoringInteractionEvents();
    application().endIgnoringInteractionEvents();
    EXPECT_TRUE(application().isIgnoringInteractionEvents());
    application().endIgnoringInteractionEvents();
    // The extra end leaves the count at zero, so a single begin ignores events again.
    application().endIgnoringInteractionEvents();
    EXPECT_FALSE(application().isIgnoringInteractionEvents());
    application().beginIgnoringInteractionEvents();
    EXPECT_TRUE(application().isIgnoringInteractionEvents());
}

TEST_F(UIApplicationTest, OnlyWebMailAndPhoneLinksOpen) {
    for (const char* text :
         {"https://example.com/a", "HTTP://example.com", "mailto:a@b.c", "tel:+441234"}) {
        // Schemes match without regard to case, as the HTTP URL shows.
        EXPECT_TRUE(application().openURL(*NSURL::URLWithString(text))) << text;
    }
    for (const char* text : {"file:///etc/passwd", "javascript:alert(1)", "lumora://show/1"}) {
        EXPECT_FALSE(application().canOpenURL(*NSURL::URLWithString(text))) << text;
        EXPECT_FALSE(application().openURL(*NSURL::URLWithString(text))) << text;
    }
    // Only the four accepted URLs are recorded; refused ones and canOpenURL checks add nothing.
    EXPECT_EQ(4u, application().openedURLs().size());
}

TEST_F(UIApplicationTest, WindowsOrderByLevelAndTheKeyOneIsTheLastMadeKey) {
    const auto main = window(UIWindowLevelNormal + 10, "main");
    const auto sheet = window(UIWindowLevelNormal + 20, "sheet");
    const auto alert = window(UIWindowLevelNormal + 40, "alert");
    const auto second = window(UIWindowLevelNormal + 20, "second sheet");
    main->makeKeyAndVisible();
    // Making a window key takes key from the one before, and sheet is made key last.
    alert->makeKeyAndVisible();
    sheet->makeKeyAndVisible();
    second->setHidden(false);
    // Windows are ordered by level; sheet and second sheet share a level, and sheet, shown first,
    // comes first.
    EXPECT_THAT(names(application().windows()),
                ElementsAre("main", "sheet", "second sheet", "alert"));
    EXPECT_EQ(sheet, application().keyWindow());
    EXPECT_TRUE(sheet->isKeyWindow());
    EXPECT_FALSE(main->isKeyWindow());

    // The front-most window that takes the touch answers it.
    EXPECT_EQ("alert", application().hitTest({50, 50})->accessibilityIdentifier);
    // A window that takes no touches is skipped, so the next one down answers.
    alert->userInteractionEnabled = false;
    EXPECT_EQ("second sheet", application().hitTest({50, 50})->accessibilityIdentifier);

    sheet->setHidden(true);
    // Hiding the key window leaves no key window; key does not pass to another.
    EXPECT_EQ(nullptr, application().keyWindow());
    std::weak_ptr<UIWindow> released = second;
    // The const_cast resets the test's own pointer; expiry shows the application's window list
    // does not keep the window alive.
    const_cast<std::shared_ptr<UIWindow>&>(second).reset();
    EXPECT_TRUE(released.expired());
    EXPECT_THAT(names(application().windows()), ElementsAre("main", "alert"));
}
