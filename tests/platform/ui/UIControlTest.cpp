/*
 * Checks target and action dispatch on UIControl and UIButton, titles and colours per control
 * state, title layout, tap recognizers and toolbars. Receiver records each call as a string so
 * order and sender can be compared; its actions take no sender, a raw button pointer or the
 * recognizer. Registrations made with addTarget merge by target and action, sends go through
 * sendActionsForControlEvents, and a toolbar's items become buttons reached through buttonForItem.
 */
#include <gmock/gmock.h>

#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIToolbar.h"

using testing::ElementsAre;

namespace {

class Receiver : public NSObject {
  public:
    std::vector<std::string> calls;
    void tapped() { calls.push_back("tapped"); }
    // Records the sender's accessibility identifier, so expectations show which button sent the
    // action.
    void tappedButton(UIButton* sender) {
        calls.push_back(sender ? "button " + sender->accessibilityIdentifier : "not a button");
    }
    void recognized(const std::shared_ptr<UITapGestureRecognizer>& sender) {
        calls.push_back(sender ? "recognizer" : "no recognizer");
    }
};

}  // namespace

TEST(UIControlTest, AnIdenticalTargetAndActionIsSentOnce) {
    const auto receiver = std::make_shared<Receiver>();
    const auto button = std::make_shared<UIButton>();
    button->accessibilityIdentifier = "play";
    // A reused cell sets its button up again each time.
    for (int setUp = 0; setUp < 3; ++setUp) {
        button->addTarget(receiver, &Receiver::tappedButton, UIControlEventTouchUpInside);
    }
    button->addTarget(receiver, &Receiver::tappedButton, UIControlEventTouchDown);
    button->addTarget(receiver, &Receiver::tapped, UIControlEventTouchUpInside);
    // The repeated pair is kept once with both of its events, plus tapped: two entries, and the
    // receiver's events are the union.
    EXPECT_EQ(2u, button->numberOfTargetActions());
    EXPECT_EQ(UIControlEventTouchUpInside | UIControlEventTouchDown,
              button->allControlEventsForTarget(receiver.get()));

    // Actions run in the order they were added.
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_THAT(receiver->calls, ElementsAre("button play", "tapped"));

    receiver->calls.clear();
    // Removes touch up inside from every action of this target; tappedButton keeps touch down, so
    // only that send reaches it.
    button->removeTarget(receiver.get(), UIControlEventTouchUpInside);
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    button->sendActionsForControlEvents(UIControlEventTouchDown);
    EXPECT_THAT(receiver->calls, ElementsAre("button play"));
}

TEST(UIControlTest, AGoneTargetIsNotCalled) {
    const auto button = std::make_shared<UIButton>();
    auto receiver = std::make_shared<Receiver>();
    button->addTarget(receiver, &Receiver::tapped, UIControlEventTouchUpInside);
    // The weak pointer expiring shows the button holds no owning reference to its target; the send
    // that follows must then pass over the vanished target.
    std::weak_ptr<Receiver> weak = receiver;
    receiver.reset();
    EXPECT_TRUE(weak.expired());
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
}

TEST(UIControlTest, ButtonStatesFallBackToNormal) {
    const auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 200, 44));
    button->setTitle("Sign in", UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->setTitleColor(UIColor::redColor(), UIControlStateDisabled);
    // No highlighted title or colour was set, so the normal ones answer.
    EXPECT_EQ("Sign in", button->titleForState(UIControlStateHighlighted));
    EXPECT_EQ(UIColor::whiteColor(), button->titleColorForState(UIControlStateHighlighted));

    button->setEnabled(false);
    // Disabling makes the state disabled alone, and the current colour and the title label follow
    // it.
    EXPECT_EQ(UIControlStateDisabled, button->state());
    EXPECT_EQ(UIColor::redColor(), button->currentTitleColor());
    EXPECT_EQ(UIColor::redColor(), button->titleLabel()->textColor());
    EXPECT_EQ("Sign in", button->titleLabel()->text());
    // No background image was set for any state, so even the fallback yields null.
    EXPECT_EQ(nullptr, button->backgroundImageForState(UIControlStateDisabled));
}

TEST(UIControlTest, ButtonTitlesFollowAlignmentAndInsets) {
    const auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 300, 44));
    button->setTitle("Watch", UIControlStateNormal);
    button->contentHorizontalAlignment = UIControlContentHorizontalAlignment::Left;
    // 14 points in from the left and 74 in from the right.
    button->titleEdgeInsets = UIEdgeInsetsMake(0, 14, 0, 74);
    button->layoutIfNeeded();
    const CGRect title = button->titleLabel()->frame();
    EXPECT_EQ(14, title.origin.x);
    // The title is centred vertically in the 44-point height, whatever height its label takes.
    EXPECT_EQ(22 - title.size.height / 2, title.origin.y);

    button->contentHorizontalAlignment = UIControlContentHorizontalAlignment::Right;
    // The alignment is a plain field, so layout is requested again before layoutIfNeeded can redo
    // it.
    button->setNeedsLayout();
    button->layoutIfNeeded();
    // Right alignment ends the title 74 points before the 300-point edge: 226.
    EXPECT_EQ(300 - 74, CGRectGetMaxX(button->titleLabel()->frame()));
}

TEST(UIControlTest, TapRecognizersSendOnlyWhenEnabledAndOnAView) {
    const auto receiver = std::make_shared<Receiver>();
    const auto recognizer =
        std::make_shared<UITapGestureRecognizer>(receiver, &Receiver::recognized);
    // Not yet on a view, so nothing is recognised.
    EXPECT_FALSE(recognizer->recognize({1, 1}));
    const auto view = std::make_shared<UIView>(CGRectMake(10, 10, 50, 50));
    view->addGestureRecognizer(recognizer);
    recognizer->enabled = false;
    EXPECT_FALSE(recognizer->recognize({1, 1}));
    recognizer->enabled = true;
    // Once enabled and on a view, the action is sent with the recognizer.
    EXPECT_TRUE(recognizer->recognize({5, 6}));
    EXPECT_THAT(receiver->calls, ElementsAre("recognizer"));
    // The point given is in the view's own space; with no view, the location adds the view's
    // origin: (10 + 5, 10 + 6).
    EXPECT_EQ(CGPointMake(15, 16), recognizer->locationInView(nullptr));
}

TEST(UIControlTest, ToolbarsTakeTheAppearanceTintAndTapTheirItems) {
    // Set before the toolbar is made and reset after it is laid out; the toolbar still reports
    // blue afterwards, and the reset keeps the tint from other tests.
    UIToolbar::appearance().tintColor = UIColor::blueColor();
    const auto field = std::make_shared<Receiver>();
    const auto toolbar = std::make_shared<UIToolbar>(CGRectMake(0, 0, 320, 40));
    const auto done = std::make_shared<UIBarButtonItem>("Done", UIBarButtonItemStyle::Done, field,
                                                        &Receiver::tapped);
    // The flexible space pushes Done to the right end.
    toolbar->setItems(
        {std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FlexibleSpace), done});
    toolbar->sizeToFit();
    toolbar->layoutIfNeeded();
    UIToolbar::appearance() = {};

    // sizeToFit changes only the height, to 44.
    EXPECT_EQ(CGSizeMake(320, 44), toolbar->bounds().size);
    EXPECT_EQ(UIColor::blueColor(), toolbar->tintColor());
    const auto button = toolbar->buttonForItem(done.get());
    ASSERT_NE(nullptr, button);
    // Right edge at 312: 8 points inside the 320-point width.
    EXPECT_EQ(312, CGRectGetMaxX(button->frame()));
    EXPECT_EQ(UIColor::blueColor(), button->currentTitleColor());
    button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_THAT(field->calls, ElementsAre("tapped"));
    // A toolbar made with no frame or appearance has a background of white level 0.97.
    EXPECT_EQ(UIColor::colorWithWhite(0.97, 1)->rgba(),
              std::make_shared<UIToolbar>()->backgroundColor()->rgba());
}
