#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/UIWebView.h"
#include "tests/platform/ui/UITestEnvironment.h"

using testing::ElementsAre;
using testing::IsEmpty;

using Log = std::vector<std::string>;

namespace {

const char* const kHelpPage = R"(<html><head><title>Help</title><style>
/* the app's look */
body { background-color: #101010; color: rgb(255, 255, 255); font-family: "NoSuchFace", sans-serif }
h1 { color: red; font-size: 24px }
p.note { font-size: 12px; margin: 4px 0 }
dt span { font-style: italic }
li > b { color: blue }
a { color: #ff0066 !important }
@media screen { p { color: green } }
</style><script>document.write("never shown")</script></head>
<body><h1>Questions</h1>
<p>First   paragraph with <b>bold</b> and a <a href="more.html">link
   here</a>.</p>
<p class="note" style="color: #00ff00">Small note</p>
<ul><li>One</li><li><b>Two</b></li></ul><ol><li>Alpha</li><li>Beta</li></ol>
<dl><dt title='q'><span>Why?</span></dt><dd>Because.</dd></dl>
</body></html>)";

std::vector<std::string> paragraphTexts(const WebPage& page) {
    std::vector<std::string> texts;
    for (const auto* paragraph : page.paragraphs()) {
        texts.push_back(paragraph->text->string());
    }
    return texts;
}

const WebPageBlock& paragraphShowing(const WebPage& page, const std::string& text) {
    for (const auto* paragraph : page.paragraphs()) {
        if (paragraph->text->string() == text) {
            return *paragraph;
        }
    }
    throw std::runtime_error("no paragraph shows " + text);
}

NSTextAttributes attributesOf(const WebPage& page, const std::string& paragraph,
                              const std::string& word) {
    const auto& block = paragraphShowing(page, paragraph);
    return block.text->attributesAtIndex(block.text->string().find(word));
}

bool sameColor(const std::shared_ptr<UIColor>& color, CGFloat red, CGFloat green, CGFloat blue) {
    return color && color->isEqual(*UIColor::colorWithRed(red, green, blue, 1));
}

TEST(WebPageTest, APageBecomesStyledBlocksOfText) {
    WebPage page = WebPage::parse(kHelpPage);

    EXPECT_THAT(paragraphTexts(page),
                ElementsAre("Questions", "First paragraph with bold and a link here.", "Small note",
                            "\u2022 One", "\u2022 Two", "1. Alpha", "2. Beta", "Why?", "Because."));
    EXPECT_EQ(page.title(), "Help");
    EXPECT_TRUE(sameColor(page.backgroundColor(), 16 / 255.0, 16 / 255.0, 16 / 255.0));

    const auto heading = attributesOf(page, "Questions", "Questions");
    EXPECT_TRUE(sameColor(heading.foregroundColor, 1, 0, 0));
    EXPECT_EQ(heading.font->pointSize(), 24);
    EXPECT_GE(heading.font->face().weight, 600);

    const std::string first = "First paragraph with bold and a link here.";
    const auto body = attributesOf(page, first, "First");
    EXPECT_TRUE(sameColor(body.foregroundColor, 1, 1, 1)) << "@media rules are skipped";
    EXPECT_EQ(body.font->pointSize(), 16);
    EXPECT_LT(body.font->face().weight, 600);
    EXPECT_GE(attributesOf(page, first, "bold").font->face().weight, 600);
    EXPECT_TRUE(sameColor(attributesOf(page, first, "link").foregroundColor, 1, 0, 0.4));

    const auto note = attributesOf(page, "Small note", "Small");
    EXPECT_TRUE(sameColor(note.foregroundColor, 0, 1, 0)) << "the style attribute wins";
    EXPECT_EQ(note.font->pointSize(), 12);

    EXPECT_TRUE(attributesOf(page, "Why?", "Why").font->face().italic);
    EXPECT_TRUE(sameColor(attributesOf(page, "\u2022 Two", "Two").foregroundColor, 1, 1, 1))
        << "child selectors are not supported, so that rule is dropped";

    const auto links = page.links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].text, "link here");
    EXPECT_EQ(links[0].href, "more.html");
    EXPECT_EQ(first.substr(links[0].range.location, links[0].range.length), "link here");
}

TEST(WebPageTest, BlocksAreStackedWithTheirMarginsAndListsIndented) {
    WebPage page = WebPage::parse(kHelpPage);
    page.layout(320);

    const auto paragraphs = page.paragraphs();
    for (std::size_t i = 1; i < paragraphs.size(); ++i) {
        EXPECT_GE(paragraphs[i]->frame.origin.y, CGRectGetMaxY(paragraphs[i - 1]->frame));
    }
    // The body's margin, then the heading's (0.67em of 24).
    EXPECT_DOUBLE_EQ(paragraphShowing(page, "Questions").frame.origin.y, 8 + 0.67 * 24);
    EXPECT_EQ(paragraphShowing(page, "Questions").frame.origin.x, 8);
    // Neighbouring margins collapse to the larger: a paragraph's 16 against the note's 4.
    const auto& first = paragraphShowing(page, "First paragraph with bold and a link here.");
    EXPECT_DOUBLE_EQ(paragraphShowing(page, "Small note").frame.origin.y,
                     CGRectGetMaxY(first.frame) + 16);
    EXPECT_EQ(paragraphShowing(page, "1. Alpha").frame.origin.x, 8 + 40);
    EXPECT_EQ(paragraphShowing(page, "Because.").frame.origin.x, 8 + 40);
    EXPECT_EQ(paragraphShowing(page, "1. Alpha").frame.size.width, 320 - 16 - 40);
    EXPECT_GT(page.contentHeight(), CGRectGetMaxY(paragraphShowing(page, "Because.").frame));

    // Narrower, the long paragraph wraps onto more lines.
    const CGFloat wide = first.frame.size.height;
    page.layout(120);
    EXPECT_GT(
        paragraphShowing(page, "First paragraph with bold and a link here.").frame.size.height,
        wide);
}

TEST(WebPageTest, MalformedPagesStillGiveAPage) {
    std::string deep;
    for (int i = 0; i < 2000; ++i) {
        deep += "<div>";
    }
    deep += "deep";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"<", ""},
        {"<p><b>unclosed", "unclosed"},
        {"</div></div>stray closers", "stray closers"},
        {"<ul><li>a<li>b", "\u2022 a\n\u2022 b"},
        {"<p>caf\xff\xfe bytes</p>", ""},
        {"<style>{{{ }}} p { color: } p { font-size: -3px; margin: x y z w v }</style><p>ok</p>",
         "ok"},
        {"<a href=\"javascript:alert(1)\">script</a><a>no href</a>", "scriptno href"},
        {deep, ""},
    };
    for (const auto& [html, expected] : cases) {
        SCOPED_TRACE(html.substr(0, 60));
        WebPage page = WebPage::parse(html);
        page.layout(200);
        if (html != deep && html.find('\xff') == std::string::npos) {
            EXPECT_EQ(page.text(), expected);
        }
        EXPECT_GE(page.contentHeight(), 0);
    }
}

// Writes what a web view tells its delegate, and answers should-start as told.
class RecordingWebDelegate : public UIWebViewDelegate {
  public:
    bool shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request,
                                    UIWebViewNavigationType type) override {
        log.push_back(std::string("shouldStart ") +
                      (type == UIWebViewNavigationType::LinkClicked ? "link " : "other ") +
                      request.URL.absoluteString());
        return allow;
    }
    void webViewDidStartLoad(UIWebView& webView) override {
        log.push_back(verbose ? "didStart while " + _state(webView) : "didStart");
    }
    void webViewDidFinishLoad(UIWebView& webView) override {
        log.push_back(verbose ? "didFinish " + _state(webView) : "didFinish");
    }
    void didFailLoadWithError(UIWebView&, const NSError& error) override {
        log.push_back("didFail " + std::to_string(error.code));
    }

    Log log;
    bool allow = true;
    // Notes whether the view is loading and the page it shows.
    bool verbose = false;

  private:
    static std::string _state(const UIWebView& webView) {
        return std::string(webView.isLoading() ? "loading, " : "") + "showing \"" +
               webView.page().text() + "\"";
    }
};

class UIWebViewTest : public UITest {
  protected:
    UIWebViewTest() {
        webView->delegate = delegate;
        webView->layoutIfNeeded();
    }

    void loadHelpPage() {
        webView->loadHTMLString(kHelpPage, NSURL::fileURLWithPath("/bundle/"));
        advance(0);
        advance(0);
        delegate->log.clear();
    }

    std::shared_ptr<UIWebView> webView = std::make_shared<UIWebView>(CGRectMake(0, 0, 320, 200));
    std::shared_ptr<RecordingWebDelegate> delegate = std::make_shared<RecordingWebDelegate>();
};

TEST_F(UIWebViewTest, LoadingAPageAsksAsOtherAndFinishesOnLaterTurns) {
    delegate->verbose = true;
    webView->loadHTMLString("<p>Hello</p>", NSURL::fileURLWithPath("/bundle/"));
    EXPECT_EQ(webView->HTMLString(), "<p>Hello</p>");
    EXPECT_THAT(delegate->log, IsEmpty());

    advance(0);
    EXPECT_THAT(delegate->log,
                ElementsAre("shouldStart other file:///bundle/",
                            "didStart while loading, showing \"\"", "didFinish showing \"Hello\""));
    EXPECT_FALSE(webView->isLoading());
    EXPECT_EQ(webView->page().text(), "Hello");
    EXPECT_EQ(webView->request()->URL.absoluteString(), "file:///bundle/");
}

TEST_F(UIWebViewTest, ARefusedLoadLeavesThePageAsItWas) {
    loadHelpPage();
    delegate->allow = false;
    webView->loadHTMLString("<p>Other</p>", std::nullopt);
    advance(0);
    advance(0);
    EXPECT_THAT(delegate->log, ElementsAre("shouldStart other about:blank"));
    EXPECT_EQ(webView->page().title(), "Help");
}

TEST_F(UIWebViewTest, ClickingALinkGoesThroughShouldStartAsLinkClicked) {
    struct Case {
        const char* name;
        bool allow;
        UIWebViewLinkClick expected;
        std::vector<std::string> expectedLog;
    };
    const std::vector<Case> cases = {
        {"refused",
         false,
         UIWebViewLinkClick::Refused,
         {"shouldStart link file:///bundle/more.html"}},
        // The file does not exist: the load starts and fails.
        {"allowed",
         true,
         UIWebViewLinkClick::Started,
         {"shouldStart link file:///bundle/more.html", "didStart", "didFail -1100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadHelpPage();
        delegate->allow = c.allow;
        EXPECT_EQ(webView->clickLinkWithText(" link  here "), c.expected);
        advance(0);
        advance(0);
        EXPECT_EQ(delegate->log, c.expectedLog);
        EXPECT_EQ(webView->page().title(), "Help");
    }
}

TEST_F(UIWebViewTest, ScriptLinksAndMissingLinksAreNotFollowed) {
    webView->loadHTMLString("<a href=' JavaScript:alert(1)'>Run</a>", std::nullopt);
    advance(0);
    advance(0);
    delegate->log.clear();

    EXPECT_EQ(webView->clickLinkWithText("Run"), UIWebViewLinkClick::Refused);
    EXPECT_EQ(webView->clickLinkWithText("Elsewhere"), UIWebViewLinkClick::NotFound);
    EXPECT_FALSE(webView->requestNavigation({*NSURL::URLWithString("javascript:alert(2)")},
                                            UIWebViewNavigationType::Other));
    advance(0);
    EXPECT_THAT(delegate->log, IsEmpty());
}

TEST_F(UIWebViewTest, ClickedLinksLoadFilePagesAndScriptedNavigationsAskWithTheirType) {
    const auto folder = std::filesystem::temp_directory_path() / "lumora-web-view-test";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "more.html") << "<h2>More</h2><a href='#top'>Top</a>";
    webView->loadHTMLString("<a href='more.html'>Next</a>",
                            NSURL::fileURLWithPath(folder.string() + "/"));
    advance(0);
    advance(0);
    delegate->log.clear();

    EXPECT_EQ(webView->clickLinkWithText("Next"), UIWebViewLinkClick::Started);
    advance(0);
    advance(0);
    EXPECT_EQ(webView->page().text(), "More\nTop");
    EXPECT_EQ(delegate->log.back(), "didFinish");

    // A jump within the page asks but loads nothing.
    delegate->log.clear();
    EXPECT_EQ(webView->clickLinkWithText("Top"), UIWebViewLinkClick::Started);
    advance(0);
    EXPECT_EQ(delegate->log.size(), 1u);

    // A script's navigation (an analytics link) is "other".
    delegate->log.clear();
    const auto analytics = *NSURL::URLWithString("file:///pelagoanalytics:/Why");
    EXPECT_TRUE(webView->requestNavigation({analytics}, UIWebViewNavigationType::Other));
    EXPECT_THAT(delegate->log, ElementsAre("shouldStart other file:///pelagoanalytics:/Why"));
    std::filesystem::remove_all(folder);
}

TEST_F(UIWebViewTest, ThePageScrollsWithinItsHeightAndIsDrawnThroughTheContext) {
    loadHelpPage();
    const CGFloat height = webView->contentSize().height;
    EXPECT_GT(height, 200);
    webView->setContentOffset({0, 10'000});
    EXPECT_EQ(webView->contentOffset().y, height - 200);
    webView->setContentOffset({0, -5});
    EXPECT_EQ(webView->contentOffset().y, 0);

    // What reaches the drawing interface: the page's background and each paragraph's text.
    struct RecordingContext : CGContext {
        void saveGState() override {}
        void restoreGState() override {}
        void concatCTM(const CGAffineTransform& t) override { translation = t.ty; }
        void setAlpha(CGFloat) override {}
        void beginTransparencyLayer(CGFloat) override {}
        void endTransparencyLayer() override {}
        void clipToRect(const CGRect&) override {}
        void clipToPath(const CGPath&, CGPathFillRule) override {}
        void fillRect(const CGRect&, const UIColor& color) override {
            fills.push_back(color.rgba());
        }
        void fillPath(const CGPath&, const UIColor&, CGPathFillRule) override {}
        void strokePath(const CGPath&, const UIColor&, const CGStrokeStyle&) override {}
        void drawLinearGradient(const CGGradient&, CGPoint, CGPoint) override {}
        void drawImage(const UIImage&, const CGRect&) override {}
        void drawAttributedString(const NSAttributedString& text, const CGRect&,
                                  const TextLayoutOptions&) override {
            texts.push_back(text.string());
        }
        std::vector<UIColor::RGBA> fills;
        std::vector<std::string> texts;
        CGFloat translation = 0;
    } context;
    webView->setContentOffset({0, 30});
    webView->drawRect(webView->bounds(), context);

    ASSERT_FALSE(context.fills.empty());
    EXPECT_EQ(context.fills.front(), (UIColor::RGBA{16 / 255.0, 16 / 255.0, 16 / 255.0, 1}));
    EXPECT_EQ(context.texts.size(), 9u);
    EXPECT_EQ(context.texts.front(), "Questions");
    EXPECT_EQ(context.translation, -30);
}

}  // namespace
