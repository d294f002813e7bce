/*
 * Shared fixture for the UI testing tests. It builds one visible key window with a few views at
 * fixed frames and an ActionRecorder that logs what they send. SetUp resets the shared application
 * before building, and TearDown hides the window and resets again, so windows from one test do not
 * appear in the next. Derived fixtures call UITestingFixture::SetUp first and then add their own
 * views to window_.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

// Records the actions it is sent, in order.
struct ActionRecorder {
    std::vector<std::string> actions;
    // Set by tapped, in the coordinates of the recognizer's own view.
    CGPoint tapLocation;

    void touchDown() { actions.push_back("touch down"); }
    void touchUpInside() { actions.push_back("touch up inside"); }
    void tapped(UITapGestureRecognizer* recognizer) {
        actions.push_back("tapped");
        tapLocation = recognizer->locationInView(recognizer->view());
    }
};

// A visible window holding a "Play" button with a label inside it, a "Tonight" label, a panel
// with a tap recognizer and a hidden "Later" label.
class UITestingFixture : public testing::Test {
  protected:
    void SetUp() override {
        // Clears any windows left in the application before this test builds its own.
        UIApplication::resetSharedApplication();
        window_ = std::make_shared<UIWindow>(CGRect{{0, 0}, {375, 667}});
        window_->accessibilityIdentifier = "main";

        // Every frame starts at x 20, and the views stack down by y: Tonight 40 to 64, Play 100 to
        // 144, panel 200 to 300, Later 400 to 424. None overlaps another.
        play_ = std::make_shared<UIButton>(CGRect{{20, 100}, {120, 44}});
        play_->accessibilityIdentifier = "play";
        play_->setTitle("Play", UIControlStateNormal);
        play_->addTarget(recorder_, &ActionRecorder::touchDown, UIControlEventTouchDown);
        play_->addTarget(recorder_, &ActionRecorder::touchUpInside, UIControlEventTouchUpInside);
        window_->addSubview(play_);

        tonight_ = std::make_shared<UILabel>(CGRect{{20, 40}, {200, 24}});
        tonight_->setText("Tonight");
        window_->addSubview(tonight_);

        panel_ = std::make_shared<UIView>(CGRect{{20, 200}, {300, 100}});
        panel_->accessibilityIdentifier = "panel";
        panel_->addGestureRecognizer(
            std::make_shared<UITapGestureRecognizer>(recorder_, &ActionRecorder::tapped));
        window_->addSubview(panel_);

        later_ = std::make_shared<UILabel>(CGRect{{20, 400}, {200, 24}});
        later_->accessibilityIdentifier = "later";
        later_->setText("Later");
        // Hidden but still in the tree, so lookups by identifier find it while lookups by visible
        // text do not.
        later_->setHidden(true);
        window_->addSubview(later_);

        window_->makeKeyAndVisible();
        // Lays out now so that frames are settled before a test looks at them.
        window_->layoutIfNeeded();
    }

    void TearDown() override {
        window_->setHidden(true);
        UIApplication::resetSharedApplication();
    }

    // Created at declaration, so it exists before SetUp wires targets to it.
    std::shared_ptr<ActionRecorder> recorder_ = std::make_shared<ActionRecorder>();
    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIButton> play_;
    std::shared_ptr<UILabel> tonight_;
    std::shared_ptr<UIView> panel_;
    std::shared_ptr<UILabel> later_;
};
