/*
 * Takes pictures of the settings screen and the help page on each picture device. The fixture's
 * constructor sets up a signed-in profile and a home screen. The help page is a subclass whose
 * dataPromise builds content from fixed question groups through contentFromHelp, so no service is
 * needed. Each test presents its screen over home, lets it settle and takes a picture. It then
 * looks for white text, pink titles and grey dividers or boxes at the on-screen frames the views
 * report.
 */
#include <gtest/gtest.h>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "app/Controllers/Base/QVSettingsNavigationController.h"
#include "app/Controllers/Base/QVSheetOrStack.h"
#include "app/Controllers/Settings/QVHelpViewController.h"
#include "app/Controllers/Settings/QVSettingsContainerViewController.h"
#include "app/Controllers/Settings/QVSettingsViewController.h"
#include "app/Helpers/QVWindowHelper.h"
#include "app/Models/Prelogin/QVUserProfile.h"
#include "app/Views/Settings/QVSettingsTableViewCell.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWebView.h"
#include "shared/Models/QVHelp.h"
#include "shared/Models/QVQuestion.h"
#include "shared/Models/QVQuestionGroup.h"
#include "shared/SessionManagers/QVSessionState.h"
#include "tests/app/Controllers/ScreenTest.h"

namespace {

// The help page with the service's kind of text, without the service.
class SampleHelpPage : public QVHelpViewController {
  public:
    // Fulfilled at once, so the page has its HTML as soon as it asks, and settle only waits for
    // layout and drawing.
    Promise<std::string> dataPromise() override {
        QVHelp help;
        // Builds one titled group whose questions keep the order given.
        const auto group = [](std::string title,
                              std::vector<std::pair<std::string, std::string>> items) {
            auto result = std::make_shared<QVQuestionGroup>();
            result->title = std::move(title);
            for (auto& [question, answer] : items) {
                auto item = std::make_shared<QVQuestion>();
                item->question = question;
                item->answer = answer;
                result->questions.push_back(item);
            }
            return result;
        };
        help.content = {
            group("Watching",
                  {{"Why does a video stop to show adverts?",
                    "<p>Our shows are free to watch because they carry adverts. Adverts play "
                    "before a video starts and at the breaks marked on the progress bar.</p>"},
                   {"Why can't I watch a video abroad?",
                    "<p>Some programmes are licensed for viewing in this country only.</p>"}}),
            group("Your account",
                  {{"How do I change my name?",
                    "<p>Open <strong>Settings</strong>, then <em>Edit profile</em>. Write to "
                    "<a href=\"mailto:help@lumora.test\">help@lumora.test</a> for anything "
                    "else.</p>"}})};
        return Promise<std::string>::fulfilled(contentFromHelp(help));
    }
};

class QVSettingsPicturesTest : public lumora::test::PicturesTest {
  protected:
    QVSettingsPicturesTest() {
        auto profile = std::make_shared<QVUserProfile>();
        profile->firstName = "Vera";
        profile->lastName = "Viewer";
        // Set before any screen is created, so the settings header has a name to draw in white.
        QVSessionState::sharedState()->currentUserProfile = profile;
        home = std::make_shared<QVBaseViewController>();
        showAsRoot(home);
    }

    std::shared_ptr<QVBaseViewController> home;
};

TEST_P(QVSettingsPicturesTest, TheSettingsScreen) {
    const auto settings = std::make_shared<QVSettingsViewController>();
    QVSheetOrStack::present<QVSettingsNavigationController>(*home, settings);
    settle();
    const CGBitmap bitmap = picture("settings");

    EXPECT_TRUE(anyIn(bitmap, *settings->usernameLabel.lock(), white));
    const auto table = settings->tableView.lock();
    EXPECT_TRUE(anyIn(bitmap, *table, white));
    // Every row shows whole at rest, the last one's divider drawn under it.
    EXPECT_LE(table->contentSize().height, table->bounds().size.height);
    const auto last = std::dynamic_pointer_cast<QVSettingsTableViewCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 1)));
    ASSERT_NE(last, nullptr);
    const auto divider = last->dividerView.lock();
    const CGRect dividerFrame = divider->convertRectToView(divider->bounds(), nullptr);
    const CGRect tableFrame = table->convertRectToView(table->bounds(), nullptr);
    EXPECT_LE(CGRectGetMaxY(dividerFrame), CGRectGetMaxY(tableFrame));
    // The divider is a grey with equal channels between 41 and 69, somewhere inside its own frame.
    EXPECT_TRUE(anyIn(bitmap, dividerFrame, [](Pixel p) {
        return p.red > 40 && p.red < 70 && p.green == p.red && p.blue == p.red;
    }));
}

TEST_P(QVSettingsPicturesTest, TheHelpPage) {
    const auto container =
        std::make_shared<QVSettingsContainerViewController>(std::make_shared<SampleHelpPage>());
    // Presented without animation, so settle does not have to wait for a transition.
    home->presentViewController(container, false);
    settle();
    const CGBitmap bitmap = picture("help");

    const auto page =
        std::dynamic_pointer_cast<QVHTMLContentViewController>(container->contentViewController);
    ASSERT_TRUE(page->webView);
    EXPECT_NE(page->webView->HTMLString().find("How do I change my name?"), std::string::npos);
    EXPECT_TRUE(anyIn(bitmap, *page->webView, white));
    EXPECT_TRUE(anyIn(bitmap, *container->titleLabel.lock(), white));
    // The page starts below the header, with the first group's pink title in its top band.
    const auto header = container->headerView();
    const CGRect headerFrame = header->convertRectToView(header->bounds(), nullptr);
    const CGRect pageFrame = page->webView->convertRectToView(page->webView->bounds(), nullptr);
    EXPECT_GE(pageFrame.origin.y, CGRectGetMaxY(headerFrame));
    // A band 80 points tall across the full picture width, starting at the top of the page.
    EXPECT_TRUE(anyIn(bitmap, CGRectMake(0, pageFrame.origin.y, width(), 80), pink));
    // The answers sit in boxes lighter than the page.
    EXPECT_TRUE(anyIn(bitmap, pageFrame, [](Pixel p) {
        return p.red > 40 && p.red < 70 && p.green > 40 && p.green < 70 && p.blue > 40 &&
               p.blue < 70;
    }));
}

INSTANTIATE_TEST_SUITE_P(Devices, QVSettingsPicturesTest, lumora::test::pictureDevices(),
                         lumora::test::pictureDeviceName);

}  // namespace
