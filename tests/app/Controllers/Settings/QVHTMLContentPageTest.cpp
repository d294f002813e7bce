/*
 * Checks how the help and privacy screens turn the service's text into HTML, and how their pages
 * treat links. The parameterised content cases put one question group through contentFromHelp and
 * compare the whole returned string. They show that titles and questions are escaped, while
 * answers keep only some tags and some link schemes; the privacy case does the same for each
 * paragraph. The merge tests point the main bundle at a folder of template and style sheet files
 * through an environment variable, then await pageWithContent's promise. The link tests call
 * shouldStartLoadWithRequest directly, then read the application's opened URLs and the analytics
 * pipeline's recorded events.
 */
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "app/Controllers/Settings/QVHelpViewController.h"
#include "app/Controllers/Settings/QVPrivacyPolicyViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "platform/analytics/EventPipeline.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIWebView.h"
#include "shared/Models/QVHelp.h"
#include "shared/Models/QVPrivacyPolicy.h"
#include "shared/Models/QVQuestion.h"
#include "shared/Models/QVQuestionGroup.h"
#include "tests/app/Controllers/ScreenTest.h"
#include "tests/support/PromiseTesting.h"

using testing::HasSubstr;
using testing::Not;

namespace {

using namespace lumora::test;

// Builds a group holding exactly one question, so each expected string has one dt/dd pair; a null
// title still yields an empty header, as the UntitledGroup case expects.
std::shared_ptr<QVQuestionGroup> group(std::optional<std::string> title, std::string question,
                                       std::string answer) {
    auto item = std::make_shared<QVQuestion>();
    item->question = std::move(question);
    item->answer = std::move(answer);
    auto result = std::make_shared<QVQuestionGroup>();
    result->title = std::move(title);
    result->questions = {item};
    return result;
}

// One content case: name labels the generated test, title, question and answer go through group,
// and expected is the entire string contentFromHelp must return.
struct HostileText {
    const char* name;
    std::optional<std::string> title;
    std::string question;
    std::string answer;
    std::string expected;
};

// Lets gtest print a failing parameter by its name instead of dumping its fields.
void PrintTo(const HostileText& value, std::ostream* out) {
    *out << value.name;
}

class HelpContentTest : public ScreenTest, public testing::WithParamInterface<HostileText> {};

// The comparison is on the whole string, so any change in element order or quote style fails every
// case, not only the hostile ones.
TEST_P(HelpContentTest, EscapesTitlesAndQuestionsAndCleansAnswers) {
    QVHelp help;
    help.content = {group(GetParam().title, GetParam().question, GetParam().answer)};

    EXPECT_EQ(QVHelpViewController::contentFromHelp(help), GetParam().expected);
}

// The last argument names each test after its case, so every name must be a unique identifier.
// Traced from the ClosingThePage case: the closing tags and the script in the answer are dropped,
// and the leftover text ok comes back wrapped as <p>ok</p>.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpContentTest,
    testing::Values(
        HostileText{"Plain", "Watching", "Why?", "<p>Because <strong>adverts</strong>.</p>",
                    "<header>Watching</header><dl><dt title='Why?'><span>Why?</span></dt>"
                    "<dd><p>Because <strong>adverts</strong>.</p></dd></dl>"},
        HostileText{"UntitledGroup", std::nullopt, "Q", "A",
                    "<header></header><dl><dt title='Q'><span>Q</span></dt><dd>A</dd></dl>"},
        HostileText{"QuoteInQuestion", "T", "Can't I <b>watch</b>?", "",
                    "<header>T</header><dl><dt title='Can&#39;t I &lt;b&gt;watch&lt;/b&gt;?'>"
                    "<span>Can&#39;t I &lt;b&gt;watch&lt;/b&gt;?</span></dt><dd></dd></dl>"},
        HostileText{"ScriptInTitle", "<script>steal()</script>", "Q", "A",
                    "<header>&lt;script&gt;steal()&lt;/script&gt;</header><dl><dt title='Q'>"
                    "<span>Q</span></dt><dd>A</dd></dl>"},
        HostileText{"ScriptAndHandlersInAnswer", "T", "Q",
                    "<p onclick=\"steal()\">Hi<script>steal()</script><img src=x "
                    "onerror=steal()></p><iframe src=\"https://x\">in</iframe>",
                    "<header>T</header><dl><dt title='Q'><span>Q</span></dt>"
                    "<dd><p>Hi</p></dd></dl>"},
        HostileText{
            "LinksByScheme", "T", "Q",
            "<a href=\"https://lumora.test/help\" onclick=\"x()\">web</a>"
            "<a href=\"mailto:help@lumora.test\">mail</a>"
            "<a href=\" java\tscript:steal()\">script</a><a href=\"data:text/html,x\">data</a>",
            "<header>T</header><dl><dt title='Q'><span>Q</span></dt><dd>"
            "<a href=\"https://lumora.test/help\">web</a>"
            "<a href=\"mailto:help@lumora.test\">mail</a><a>script</a><a>data</a>"
            "</dd></dl>"},
        // A browser takes a space or a control inside a scheme for a path, never for http.
        HostileText{"ControlsInsideAScheme", "T", "Q",
                    "<a href=\"h\x01ttp://x\">c</a><a href=\"ht tp://x\">s</a>"
                    "<a href=\"\x01 ht\ntp://x\">n</a>",
                    "<header>T</header><dl><dt title='Q'><span>Q</span></dt><dd><a>c</a><a>s</a>"
                    "<a href=\"\x01 ht\ntp://x\">n</a></dd></dl>"},
        HostileText{"OtherTagsKeepTheirText", "T", "Q",
                    "<div class=\"x\"><span style=\"color:red\">kept</span></div><ul><li>one</li>"
                    "</ul>",
                    "<header>T</header><dl><dt title='Q'><span>Q</span></dt><dd>kept<ul>"
                    "<li>one</li></ul></dd></dl>"},
        HostileText{
            "ClosingThePage", "T", "Q", "</dd></dl></main></body><script>x()</script>ok",
            "<header>T</header><dl><dt title='Q'><span>Q</span></dt><dd><p>ok</p></dd></dl>"},
        // Text after a closed page starts a second root, whose text is the service's too.
        HostileText{"TextAfterTheClosedPage", "T", "Q", "First answer.</html><p>Second answer.</p>",
                    "<header>T</header><dl><dt title='Q'><span>Q</span></dt><dd>First answer."
                    "<p>Second answer.</p></dd></dl>"}),
    [](const auto& info) { return std::string(info.param.name); });

class PrivacyContentTest : public ScreenTest {};

// Each paragraph gets its own p element; the script element is dropped along with its text, and
// the bare ampersand comes back as &amp;.
TEST_F(PrivacyContentTest, EachParagraphIsCleanedInItsOwnElement) {
    QVPrivacyPolicy policy;
    policy.content = {"First <em>one</em>", "<script>x()</script>Second & last"};

    EXPECT_EQ(QVPrivacyPolicyViewController::contentFromPrivacyPolicy(policy),
              "<p>First <em>one</em></p><p>Second &amp; last</p>");
}

class HTMLPageMergeTest : public ScreenTest {
  protected:
    // Undoes useBundleWith so later tests in the process see the usual main bundle: the variable
    // is changed first and the bundle is reset second, the same order useBundleWith uses.
    ~HTMLPageMergeTest() override {
        unsetenv("LUMORA_RESOURCES_DIR");
        NSBundle::resetMainBundle();
    }

    // The main bundle becomes a folder holding only `files` (name to text).
    static void useBundleWith(const std::map<std::string, std::string>& files) {
        // create_directories does not fail if the folder already exists, and each ofstream
        // truncates a file of the same name before writing.
        const auto folder = DataFolder::root() / "PageBundle";
        std::filesystem::create_directories(folder);
        for (const auto& [name, text] : files) {
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before the bundle is reset.
            std::ofstream(folder / name) << text;
        }
        // The overwrite flag 1 replaces a value left by an earlier call.
        setenv("LUMORA_RESOURCES_DIR", folder.c_str(), 1);
        NSBundle::resetMainBundle();
    }
};

// Worked order: the content goes into {{content}} first, so its own {{styles}} and {{colors.red}}
// are still present when the styles are filled. Each {{styles}} becomes styles.css wrapped in a
// style element. The named values go in last, so rgb(1, 2, 3) lands in all three places.
TEST_F(HTMLPageMergeTest, ContentThenStylesThenNamedValuesAreFilledInThatOrder) {
    useBundleWith({{"page.html", "<head>{{styles}}</head><body>{{content}}</body>"},
                   {"styles.css", "a { color: {{colors.red}} }"}});

    const auto page = await(QVHTMLContentViewController::pageWithContent(
        "page", "<p>{{colors.red}} {{styles}}</p>", {{"colors.red", "rgb(1, 2, 3)"}}));

    EXPECT_EQ(page,
              "<head><style>a { color: rgb(1, 2, 3) }</style></head><body><p>rgb(1, 2, 3) "
              "<style>a { color: rgb(1, 2, 3) }</style></p></body>");
}

// page.html exists but styles.css does not, so the first call fails with MissingStyleSheet; with
// the names none and an empty name no template is found, so those calls fail with MissingTemplate.
TEST_F(HTMLPageMergeTest, AMissingTemplateOrStyleSheetFailsTheLoad) {
    useBundleWith({{"page.html", "{{styles}}{{content}}"}});

    EXPECT_EQ(awaitError(QVHTMLContentViewController::pageWithContent("page", "x", {})).code,
              static_cast<long>(QVHTMLContentError::MissingStyleSheet));
    EXPECT_EQ(awaitError(QVHTMLContentViewController::pageWithContent("none", "x", {})).code,
              static_cast<long>(QVHTMLContentError::MissingTemplate));
    EXPECT_EQ(awaitError(QVHTMLContentViewController::pageWithContent("", "x", {})).code,
              static_cast<long>(QVHTMLContentError::MissingTemplate));
}

class HTMLPageColourTest : public ScreenTest {};

// Alpha is dropped, and each component is scaled by 255 and truncated: 0.5 gives 127 (from 127.5)
// and 0.2 gives 51. A null colour is written as black.
TEST_F(HTMLPageColourTest, ColoursAreWrittenWithoutAlpha) {
    EXPECT_EQ(QVHTMLContentViewController::stringFromColor(
                  UIColor::blackColor()->colorWithAlphaComponent(0.4)),
              "rgb(0, 0, 0)");
    EXPECT_EQ(QVHTMLContentViewController::stringFromColor(UIColor::colorWithRed(1, 0.5, 0.2, 1)),
              "rgb(255, 127, 51)");
    EXPECT_EQ(QVHTMLContentViewController::stringFromColor(nullptr), "rgb(0, 0, 0)");
}

// allowed is what shouldStartLoadWithRequest must return; opened is whether the URL must be the
// last one the application opened.
struct LinkCase {
    const char* name;
    std::string url;
    UIWebViewNavigationType type;
    bool allowed;
    bool opened;
};

void PrintTo(const LinkCase& value, std::ostream* out) {
    *out << value.name;
}

class LinkPolicyTest : public ScreenTest, public testing::WithParamInterface<LinkCase> {};

// A clicked web or mail link is refused inside the web view and handed to the application instead.
// Other clicked schemes are refused and not opened. Navigations of type Other or Reload load in
// place.
TEST_P(LinkPolicyTest, OnlyWebAndMailLinksLeaveTheApp) {
    const auto page = std::make_shared<QVHelpViewController>();
    UIWebView webView;
    const auto url = NSURL::URLWithString(GetParam().url);
    ASSERT_TRUE(url);

    EXPECT_EQ(page->shouldStartLoadWithRequest(webView, NSURLRequest::requestWithURL(*url),
                                               GetParam().type),
              GetParam().allowed);
    const auto& opened = UIApplication::sharedApplication().openedURLs();
    EXPECT_EQ(!opened.empty() && opened.back().absoluteString() == GetParam().url,
              GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, LinkPolicyTest,
    testing::Values(
        LinkCase{"Https", "https://lumora.test/help", UIWebViewNavigationType::LinkClicked, false,
                 true},
        LinkCase{"Http", "http://lumora.test/", UIWebViewNavigationType::LinkClicked, false, true},
        LinkCase{"Mailto", "mailto:help@lumora.test", UIWebViewNavigationType::LinkClicked, false,
                 true},
        LinkCase{"Tel", "tel:0123", UIWebViewNavigationType::LinkClicked, false, false},
        LinkCase{"Javascript", "javascript:steal()", UIWebViewNavigationType::LinkClicked, false,
                 false},
        LinkCase{"File", "file:///etc/passwd", UIWebViewNavigationType::LinkClicked, false, false},
        LinkCase{"PageLoad", "file:///bundle/", UIWebViewNavigationType::Other, true, false},
        LinkCase{"Reload", "https://lumora.test/", UIWebViewNavigationType::Reload, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

class AnalyticsLinkTest : public ScreenTest {};

// Both URLs load, yet only one event is recorded. Only the URL with text after the marker counts:
// that text is percent-decoded and gains a question mark, so Why%20adverts is recorded as Why
// adverts?. The bare marker records nothing.
TEST_F(AnalyticsLinkTest, AQuestionLinkIsCountedWithItsTextAndStillLoads) {
    const auto page = std::make_shared<QVHelpViewController>();
    UIWebView webView;
    const auto load = [&](const std::string& url) {
        return page->shouldStartLoadWithRequest(
            webView, NSURLRequest::requestWithURL(*NSURL::URLWithString(url)),
            UIWebViewNavigationType::Other);
    };

    EXPECT_TRUE(load("file:///bundle/pelagoanalytics:/Why%20adverts"));
    EXPECT_TRUE(load("file:///pelagoanalytics:"));

    const auto events = EventPipeline::sharedPipeline()->recorded();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0]["properties"]["faq-title"], "Why adverts?");
}

}  // namespace
