/*
 * Renders the prelogin steps on every picture device and checks both the saved bitmaps and the
 * laid-out frames: sampled pixel colours, labels that show their whole text without overlapping,
 * and form rows stacked in order. Each test drives the PreloginFlow held by the fixture, navigates
 * to a step and advances the clock so animations finish. It then takes a picture, which advances
 * the flow once more before PicturesTest saves it under a prelogin- name. Geometry is read in
 * window coordinates, and bitmap positions are those points times two. The second suite walks the
 * remaining steps through one presented flow in turn.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/Controllers/Prelogin/QVAccountCreatedViewController.h"
#include "app/Controllers/Prelogin/QVLoginCompleteAccountViewController.h"
#include "app/Controllers/Prelogin/QVLoginMethodViewController.h"
#include "app/Controllers/Prelogin/QVLoginViewController.h"
#include "app/Controllers/Prelogin/QVRegistrationViewController.h"
#include "app/Views/Prelogin/QVPreloginAlertView.h"
#include "app/Views/Prelogin/QVPreloginField.h"
#include "app/Views/Prelogin/QVPreloginInnerField.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/FloatLabelTextField.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/testing/Finger.h"
#include "platform/ui/testing/Keyboard.h"
#include "platform/ui/testing/ViewVisibility.h"
#include "tests/app/Controllers/Prelogin/PreloginFlow.h"
#include "tests/app/Controllers/ScreenTest.h"

namespace lumora::test {
namespace {

// Overlap of two rectangles. When they do not meet, the width or height is clamped to zero instead
// of going negative, so CGRectIsEmpty holds: a spanning x 0..100 and b spanning x 150..200 give x
// 150 and width max(0, 100 - 150) = 0.
CGRect intersection(const CGRect& a, const CGRect& b) {
    const CGFloat x = std::max(a.origin.x, b.origin.x);
    const CGFloat y = std::max(a.origin.y, b.origin.y);
    return CGRectMake(x, y, std::max<CGFloat>(0, std::min(CGRectGetMaxX(a), CGRectGetMaxX(b)) - x),
                      std::max<CGFloat>(0, std::min(CGRectGetMaxY(a), CGRectGetMaxY(b)) - y));
}

// `view` on the screen as far as it is shown: cut by every superview that clips.
CGRect shownRect(const UIView& view) {
    // Starts from the whole bounds in window coordinates, since a nullptr target means the window.
    // Each clipping ancestor up to the root then trims it; ancestors that do not clip leave it as
    // it is, even where the view sticks out of them.
    CGRect shown = view.convertRectToView(view.bounds(), nullptr);
    for (const UIView* up = view.superview(); up; up = up->superview()) {
        // Only clipping ancestors hide anything, so only they trim the shown rect.
        if (up->clipsToBounds()) {
            shown = intersection(shown, up->convertRectToView(up->bounds(), nullptr));
        }
    }
    return shown;
}

// The full frame in window coordinates, unclipped, unlike shownRect. Layout checks use it to see
// the rect the view was actually given.
CGRect onScreen(const UIView& view) {
    return view.convertRectToView(view.bounds(), nullptr);
}

// The sign-in flow drawn on each picture device over the black main window; LUMORA_PICTURES_DIR
// keeps the pictures to look at.
class QVPreloginPicturesTest : public PicturesTest {
  protected:
    // The flow is held in an optional so it can be built with *this once the PicturesTest base
    // exists, and torn down explicitly at the start of destruction.
    QVPreloginPicturesTest() { flow.emplace(*this); }
    ~QVPreloginPicturesTest() override { flow.reset(); }

    // Advances the flow one step so pending layout and animation land in the bitmap, then saves it
    // as prelogin-<what>. Callers that only want the file ignore the returned bitmap.
    CGBitmap picture(const std::string& what) {
        flow->advance();
        return PicturesTest::picture("prelogin-" + what);
    }

    // The centre of `view` on the screen, at scale 2.
    static std::pair<int, int> centre(const UIView& view) {
        // Midpoint of the window frame, doubled and truncated to int. A frame at x 10 with width
        // 100 gives pixel column (10 + 50) * 2 = 120.
        const CGRect frame = onScreen(view);
        return {static_cast<int>((frame.origin.x + frame.size.width / 2) * 2),
                static_cast<int>((frame.origin.y + frame.size.height / 2) * 2)};
    }

    // Every named label a person can see under `root` shows all its text, inside the screen's
    // width, and overlaps no other.
    static void expectLabelsReadable(UIView& root) {
        // Labels already accepted, so each later label is tested against every earlier one, in the
        // order ViewFinder returns them.
        std::vector<std::pair<std::string, CGRect>> shown;
        for (const auto& label :
             ViewFinder(root.sharedAs<UIView>()).template viewsOfClass<UILabel>()) {
            const auto text = label->attributedText();
            const CGRect rect = shownRect(*label);
            // Skips unnamed labels, empty text, labels that are not visible and labels clipped
            // away entirely, so only text a person can read is judged.
            if (label->accessibilityIdentifier.empty() || !text || text->length() == 0 ||
                visibilityOf(*label) != ViewVisibility::Visible || CGRectIsEmpty(rect)) {
                continue;
            }
            const auto& name = label->accessibilityIdentifier;
            const CGRect frame = onScreen(*label);
            // sizeThatFits with the frame's width and zero height gives the height the text needs.
            // One point of slack absorbs rounding.
            EXPECT_GE(frame.size.height + 1, label->sizeThatFits({frame.size.width, 0}).height)
                << name << " is cut short";
            // The edge checks use the unclipped frame, so a label pushed past the side fails even
            // when a clipping parent hides the overflow.
            EXPECT_GE(frame.origin.x, 0) << name;
            EXPECT_LE(CGRectGetMaxX(frame), UIScreen::mainScreen()->bounds().size.width) << name;
            for (const auto& [other, otherRect] : shown) {
                // The clipped rect is inset by one point at the top and bottom, so labels stacked
                // edge to edge do not count as overlapping.
                EXPECT_FALSE(CGRectIntersectsRect(CGRectInset(rect, 0, 1), otherRect))
                    << name << " overlaps " << other;
            }
            shown.emplace_back(name, rect);
        }
        // Fails a screen where no label qualified, which would otherwise pass every check above
        // with nothing checked.
        EXPECT_FALSE(shown.empty());
    }

    // The form's rows in order, each below the one before it.
    static void expectRowsStacked(const QVRegistrationViewController& form) {
        // The name and gender rows are taken as the superview of one of their controls, since each
        // of those rows holds two. The other rows are taken as they are. Every weak reference is
        // locked, so the form must still be alive.
        const std::vector<std::pair<const char*, std::shared_ptr<UIView>>> rows = {
            {"email", form.emailAddressFieldView.lock()},
            {"name", form.firstNameTextField.lock()->superview()->sharedAs<UIView>()},
            {"password", form.passwordFieldView.lock()},
            {"gender", form.femaleGenderTouchRegion.lock()->superview()->sharedAs<UIView>()},
            {"birth year", form.birthYearFieldView.lock()},
            {"postcode", form.postcodeTextField.lock()->superview()->sharedAs<UIView>()},
            {"terms", form.termsAndConditionsTouchRegion.lock()},
            {"newsletter", form.newsletterTouchRegion.lock()},
            {"share", form.shareInformationTouchRegion.lock()}};
        for (std::size_t i = 1; i < rows.size(); ++i) {
            // Each row's top must be at or below the previous row's bottom, with half a point of
            // slack for rounding.
            EXPECT_GE(onScreen(*rows[i].second).origin.y + 0.5,
                      CGRectGetMaxY(onScreen(*rows[i - 1].second)))
                << rows[i].first << " overlaps " << rows[i - 1].first;
        }
        // The check boxes are as high as their captions, not stretched over spare room.
        for (const auto& row :
             {form.termsAndConditionsTouchRegion.lock(), form.newsletterTouchRegion.lock(),
              form.shareInformationTouchRegion.lock()}) {
            // A check box row taller than 60 points counts as stretched.
            EXPECT_LE(row->frame().size.height, 60);
        }
    }

    // Every test reaches the flow through ->, after the constructor has emplaced it.
    std::optional<PreloginFlow> flow;
};

TEST_P(QVPreloginPicturesTest, OnboardingUnderTheWordmark) {
    // The 0.7 seconds let the onboarding step settle before the picture.
    flow->present();
    flow->advance(0.7);
    const CGBitmap bitmap = picture("onboarding");
    auto& step = *flow->onboarding;
    // The panel is white beside the get-started title; the carousel's page is navy.
    const auto button = step.registerButton.lock();
    const CGRect frame = onScreen(*button);
    // Samples 8 pixels inside the register button's left edge, at its vertical middle. Each
    // channel must be within 12 of opaque white.
    EXPECT_TRUE(pixelNear(bitmap, static_cast<int>(frame.origin.x * 2 + 8),
                          static_cast<int>((frame.origin.y + frame.size.height / 2) * 2),
                          {255, 255, 255, 255}, 12));
    // Only the vertical centre of the page view is used: the same column as before, at the
    // carousel's height, must be within 40 of the page colour.
    const auto [px, py] = centre(*step.pageView.lock());
    EXPECT_TRUE(pixelNear(bitmap, static_cast<int>(frame.origin.x * 2 + 8), py,
                          {0x07, 0x1d, 0x33, 255}, 40));
    (void)px;
    // The card's header carries the navy wordmark, centred over the panel.
    const auto logo = flow->find("headerLogoImageView");
    ASSERT_NE(logo, nullptr);
    // The header must hold a loaded image, not just an empty image view.
    ASSERT_NE(std::dynamic_pointer_cast<UIImageView>(logo)->image(), nullptr);
    const auto header = logo->superview();
    // Horizontal centres of the logo and its header agree within one point.
    EXPECT_NEAR(CGRectGetMidX(onScreen(*logo)), CGRectGetMidX(onScreen(*header)), 1);
    // Some pixel in the logo's area must be much bluer than it is red, with little red.
    EXPECT_TRUE(anyIn(bitmap, *logo, [](Pixel p) { return p.blue > p.red + 30 && p.red < 60; }));
}

TEST_P(QVPreloginPicturesTest, ACardWithAFieldInItsErrorState) {
    flow->present();
    // Replacing the stack without animation puts the login method step on top after one advance.
    flow->navigation->navigateToLoginFlowReplacingStack(false);
    flow->advance();
    const auto step = flow->topStep<QVLoginMethodViewController>();
    ASSERT_NE(step, nullptr);
    // The posted failure and the Incorrect field state are both drawn after the 0.31 seconds that
    // follow.
    NSNotificationCenter::defaultCenter().postNotificationName(kQVFacebookActionDidFail);
    step->emailFieldView.lock()->setState(QVPreloginFieldState::Incorrect);
    flow->advance(0.31);
    const CGBitmap bitmap = picture("error-banner");
    const CGRect frame = onScreen(*step->errorBanner.view.lock());
    // Samples 6 pixels in from the banner's top-left corner for its fill colour, within 12.
    EXPECT_TRUE(pixelNear(bitmap, static_cast<int>(frame.origin.x * 2 + 6),
                          static_cast<int>(frame.origin.y * 2 + 6), {255, 0, 79, 255}, 12));
}

TEST_P(QVPreloginPicturesTest, EmailLogInWithItsBanner) {
    flow->present();
    flow->navigation->navigateToEmailLoginWithAnimation(false);
    flow->advance(0.5);
    const auto step = flow->topStep<QVLoginViewController>();
    ASSERT_NE(step, nullptr);
    Keyboard::type("ada@lumora.test");
    picture("email-login");
    // No password yet.
    EXPECT_FALSE(step->validateEmailAndPassword());
    flow->advance(0.5);
    const CGBitmap bitmap = picture("email-login-error");
    // The banner opened above the rows, which stay below it.
    const auto banner = step->errorBanner.view.lock();
    const auto row = step->emailFieldView.lock();
    EXPECT_GT(banner->frame().size.height, 30);
    // The email row's top must not rise above the banner's bottom.
    EXPECT_GE(onScreen(*row).origin.y, onScreen(*banner).origin.y + banner->frame().size.height);
    const auto [x, y] = centre(*banner);
    // Samples 12 pixels in from the banner's left edge, at its vertical centre.
    EXPECT_TRUE(pixelNear(bitmap, 12 + static_cast<int>(onScreen(*banner).origin.x * 2), y,
                          {255, 0, 79, 255}, 12));
    (void)x;
    // Checks every readable label on the whole step, banner included.
    expectLabelsReadable(*step->view());
}

TEST_P(QVPreloginPicturesTest, RegistrationFormScrollsToItsCheckBoxes) {
    flow->present();
    flow->navigation->navigateToEmailRegistrationFlow();
    flow->advance(0.5);
    const auto form = flow->topStep<QVRegistrationViewController>();
    ASSERT_NE(form, nullptr);
    // This first text goes to the email field, which a new form focuses on opening.
    Keyboard::type("nora@lumora.test");
    // The first name is focused by hand before its text is typed.
    form->firstNameTextField.lock()->becomeFirstResponder();
    Keyboard::type("Nora");
    form->dismissKeyboard();
    // A real tap through hit-testing must reach the female radio. Delivered means nothing covered
    // it.
    ASSERT_EQ(Finger::tapView(*form->femaleGenderTouchRegion.lock()), TapOutcome::Delivered);
    form->setAcceptsTermsAndConditions(true);
    const CGBitmap bitmap = picture("registration");
    // The two names share the row; the radios sit side by side, each as wide as its caption.
    const auto first = form->firstNameTextField.lock();
    const auto last = form->lastNameTextField.lock();
    EXPECT_GT(first->frame().size.width, 90);
    // Both name fields get the same width, and the last name sits to the right of the first.
    EXPECT_EQ(first->frame().size.width, last->frame().size.width);
    EXPECT_GT(last->frame().origin.x, CGRectGetMaxX(first->frame()));
    const auto female = form->femaleGenderTouchRegion.lock();
    const auto male = form->maleGenderTouchRegion.lock();
    EXPECT_GT(female->frame().size.width, 40);
    EXPECT_GT(male->frame().size.width, 40);
    EXPECT_GT(male->frame().origin.x, CGRectGetMaxX(female->frame()));
    expectRowsStacked(*form);
    expectLabelsReadable(*form->view());
    // The chosen radio is drawn navy.
    EXPECT_TRUE(anyIn(bitmap, *form->femaleGenderImageView.lock(),
                      [](Pixel p) { return p.blue > p.red + 30; }));

    // The form is taller than a phone's card, which scrolls to its last check box.
    const auto scrollView = form->containingScrollView.lock();
    // Content at least as tall as the form's view is what makes scrolling needed on a phone.
    EXPECT_GE(scrollView->contentSize().height, form->view()->frame().size.height);
    // Scrolls to the bottom: the offset is content height minus visible height, clamped at zero
    // when the content is shorter. Content 900 and bounds 600 give an offset of 300.
    scrollView->setContentOffset({0, std::max<CGFloat>(0, scrollView->contentSize().height -
                                                              scrollView->bounds().size.height)},
                                 false);
    picture("registration-scrolled");
    const CGRect visible = onScreen(*scrollView);
    const CGRect share = onScreen(*form->shareInformationTouchRegion.lock());
    // The last check box must lie inside the scroll view's window frame, with half a point of
    // slack at the bottom.
    EXPECT_LE(CGRectGetMaxY(share), CGRectGetMaxY(visible) + 0.5);
    EXPECT_GE(share.origin.y, visible.origin.y);
}

TEST_P(QVPreloginPicturesTest, RegistrationFormWithItsBanner) {
    flow->present();
    flow->navigation->navigateToEmailRegistrationFlow();
    flow->advance(0.5);
    const auto form = flow->topStep<QVRegistrationViewController>();
    ASSERT_NE(form, nullptr);
    Keyboard::type("nora@lumora");
    // An address without a dot fails the first fields' check and opens the banner.
    EXPECT_FALSE(form->validateInitialFields());
    flow->advance(0.5);
    picture("registration-error");
    const auto banner = form->errorBanner.view.lock();
    EXPECT_GT(banner->frame().size.height, 30);
    expectRowsStacked(*form);
    // The card's content grew with the banner, so it still reaches the last check box.
    const auto share = form->shareInformationTouchRegion.lock();
    // The content height must reach the share row's bottom, measured in the form view's own
    // coordinates, so the banner's added height was counted in the content size.
    EXPECT_GE(form->containingScrollView.lock()->contentSize().height,
              CGRectGetMaxY(share->convertRectToView(share->bounds(), form->view().get())));
}

TEST_P(QVPreloginPicturesTest, CompletingAnAccountShowsOnlyTheUnknownRows) {
    flow->present();
    // Email, first name and birth year are known, so the complete-account step hides the rows for
    // them.
    auto profile = std::make_shared<QVUserProfile>();
    profile->email = "half@lumora.test";
    profile->firstName = "Half";
    profile->birthYear = 1980;
    flow->navigation->navigateToCompleteAccountFlowWithRegistrationToken("token", profile);
    flow->advance(0.5);
    const auto complete = flow->topStep<QVLoginCompleteAccountViewController>();
    ASSERT_NE(complete, nullptr);
    // The registration form is embedded in the complete step; the row checks run on that child.
    const auto form = complete->registrationVc;
    picture("complete-account");
    expectRowsStacked(*form);
    expectLabelsReadable(*complete->view());
    // Collapsed rows take no room: the name row follows the title's divider.
    EXPECT_EQ(form->emailAddressFieldView.lock()->frame().size.height, 0);
    EXPECT_EQ(form->passwordFieldView.lock()->frame().size.height, 0);
    const auto nameRow = form->firstNameTextField.lock()->superview();
    EXPECT_GT(nameRow->frame().size.height, 40);
    // The name row starts between the title's bottom and 60 points below it, so the hidden rows
    // above it took no room.
    EXPECT_GE(onScreen(*nameRow).origin.y,
              CGRectGetMaxY(onScreen(*complete->completeAccountTitleLabel.lock())));
    EXPECT_LT(onScreen(*nameRow).origin.y,
              CGRectGetMaxY(onScreen(*complete->completeAccountTitleLabel.lock())) + 60);
}

// A step's name, used for the trace and the picture file, and the call that opens it on the
// navigation controller.
struct Step {
    const char* name;
    std::function<void(QVPreloginNavigationController&)> open;
};

// Each of the other steps on each device: their texts in full, none over another.
class QVPreloginStepPicturesTest : public QVPreloginPicturesTest {};

TEST_P(QVPreloginStepPicturesTest, EveryStepShowsItsTextsInFull) {
    // All the steps open one after another on the same presented flow, in this order, within one
    // test.
    const Step steps[] = {
        {"landing", [](auto& n) { n.navigateToLandingFlow(); }},
        {"login-landing", [](auto& n) { n.navigateToLoginFlowReplacingStack(false); }},
        {"forgot-password", [](auto& n) { n.navigateToForgotPasswordFlow(); }},
        {"reset-sent",
         [](auto& n) { n.navigateToPasswordResetFlowWithEmail("nora.newman@lumora.test"); }},
        {"link-accounts",
         [](auto& n) { n.navigateToLinkAccountsFlowWithExistingLoginID("ben@lumora.test", "t"); }},
        {"existing-account", [](auto& n) { n.navigateToExistingAccountFromEmailReg(); }},
        {"account-created",
         [](auto& n) { n.navigateToAccountCreatedScreenWithName("Nora", false, false); }},
    };
    flow->present();
    for (const Step& step : steps) {
        // Tags any failure below with the step it came from.
        SCOPED_TRACE(step.name);
        step.open(*flow->navigation);
        flow->advance(0.5);
        // Ending editing drops any keyboard a step raised. The second half second lets the layout
        // settle without it before the picture.
        window->endEditing(true);
        flow->advance(0.5);
        picture(step.name);
        // The top card holds the step, and its content view controller's view is the one checked.
        const auto card = flow->topCard();
        ASSERT_NE(card, nullptr);
        expectLabelsReadable(*card->contentViewController()->view());
    }
}

// Both suites run once per picture device, and each case is named by pictureDeviceName.
INSTANTIATE_TEST_SUITE_P(Devices, QVPreloginPicturesTest, pictureDevices(), pictureDeviceName);
INSTANTIATE_TEST_SUITE_P(Devices, QVPreloginStepPicturesTest, pictureDevices(), pictureDeviceName);

}  // namespace
}  // namespace lumora::test
