/*
 * Builds a main window and an alert window by hand and checks the exact text
 * WindowStackDescription gives for all windows and for a single view. Each line gives the class,
 * then for a window its level and whether it is key, then the identifier after #, the frame as x,
 * y, width and height, the quoted and escaped text, and flags such as disabled, alpha and hidden.
 */
#include "platform/ui/testing/WindowStackDescription.h"

#include <gtest/gtest.h>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

TEST(WindowStackDescriptionTest, DescribesEachViewIndentedUnderItsSuperviewHighestWindowFirst) {
    UIApplication::resetSharedApplication();
    auto main = std::make_shared<UIWindow>(CGRect{{0, 0}, {375, 667}});
    main->accessibilityIdentifier = "main";
    auto control = std::make_shared<UIControl>(CGRect{{20, 100}, {120, 44}});
    control->accessibilityIdentifier = "play";
    control->setEnabled(false);
    main->addSubview(control);
    auto title = std::make_shared<UILabel>(CGRect{{20, 40}, {200, 24}});
    title->setText("Tonight\n\"live\"");
    title->setAlpha(0.5);
    main->addSubview(title);
    auto panel = std::make_shared<UIView>(CGRect{{20.25, 200}, {300, 100}});
    panel->accessibilityIdentifier = "panel";
    auto later = std::make_shared<UILabel>(CGRect{{0, 0}, {100, 20}});
    later->setText("Later");
    later->setHidden(true);
    panel->addSubview(later);
    main->addSubview(panel);
    main->makeKeyAndVisible();
    auto alert = std::make_shared<UIWindow>(CGRect{{40, 200}, {295, 120}});
    alert->windowLevel = UIWindowLevelAlert;
    // Shown without becoming key, so main keeps the key flag in the output.
    alert->setHidden(false);

    // A status bar window at level 1000 is listed although the test never made one. Whole
    // coordinates print without decimals, 20.25 keeps its digits, and alpha prints with two
    // decimals.
    EXPECT_EQ(
        "UIWindow level 2000 (40, 200, 295, 120)\n"
        "UIStatusBarWindow level 1000 #statusBar (0, 0, 375, 20)\n"
        "UIWindow level 0 key #main (0, 0, 375, 667)\n"
        "  UIControl #play (20, 100, 120, 44) disabled\n"
        "  UILabel (20, 40, 200, 24) \"Tonight\\n\\\"live\\\"\" alpha 0.50\n"
        "  UIView #panel (20.25, 200, 300, 100)\n"
        "    UILabel (0, 0, 100, 20) \"Later\" hidden\n",
        WindowStackDescription::describeWindows());
    // describeView starts its own indent at zero with the view it is given.
    EXPECT_EQ(
        "UIView #panel (20.25, 200, 300, 100)\n"
        "  UILabel (0, 0, 100, 20) \"Later\" hidden\n",
        WindowStackDescription::describeView(*panel));
    alert->setHidden(true);
    main->setHidden(true);
    UIApplication::resetSharedApplication();
}
