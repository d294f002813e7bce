/*
 * Tests WebPage, which turns HTML and its style sheet into blocks of attributed text and stacks
 * them by margin and indent for a given width, and UIWebView, which loads such pages and shows
 * them in a scroll view. RecordingWebDelegate records what the view tells its delegate and answers
 * should-start as a test sets it. Loads, link clicks and navigations all pass through that
 * should-start answer before anything is loaded. Loads finish on later run-loop turns, so the view
 * tests call advance(0) before checking. RecordingContext and RecordingScrollDelegate capture the
 * drawn texts and the scroll delegate sequence.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/ui/UIFontFaceRegistry.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/ui/UITestEnvironment.h"

using testing::ElementsAre;
using testing::IsEmpty;

using Log = std::vector<std::string>;

namespace {

// A shared page whose style sheet mixes rules that apply with ones the tests expect to be dropped:
// an unregistered font face, an @media block, a child selector, and a script whose output must not
// appear.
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

// The plain string of each block, in page order.
std::vector<std::string> paragraphTexts(const WebPage& page) {
    std::vector<std::string> texts;
    for (const auto* paragraph : page.paragraphs()) {
        texts.push_back(paragraph->text->string());
    }
    return texts;
}

// The first block whose text equals `text` exactly. It throws when there is none, so a test fails
// there instead of reading a missing block.
const WebPageBlock& paragraphShowing(const WebPage& page, const std::string& text) {
    for (const auto* paragraph : page.paragraphs()) {
        if (paragraph->text->string() == text) {
            return *paragraph;
        }
    }
    throw std::runtime_error("no paragraph shows " + text);
}

// The attributes at the first byte of the first occurrence of `word` in that paragraph.
NSTextAttributes attributesOf(const WebPage& page, const std::string& paragraph,
                              const std::string& word) {
    const auto& block = paragraphShowing(page, paragraph);
    return block.text->attributesAtIndex(block.text->string().find(word));
}

// False for a null color; otherwise compares with an opaque color of the given components.
bool sameColor(const std::shared_ptr<UIColor>& color, CGFloat red, CGFloat green, CGFloat blue) {
    return color && color->isEqual(*UIColor::colorWithRed(red, green, blue, 1));
}

TEST(WebPageTest, APageBecomesStyledBlocksOfText) {
    WebPage page = WebPage::parse(kHelpPage);

    // Runs of whitespace, including the line break inside the link, collapse to one space. List
    // items get "• " or their number, and the script's output does not appear.
    EXPECT_THAT(paragraphTexts(page),
                ElementsAre("Questions", "First paragraph with bold and a link here.", "Small note",
                            "\u2022 One", "\u2022 Two", "1. Alpha", "2. Beta", "Why?", "Because."));
    EXPECT_EQ(page.title(), "Help");
    // #101010 is 16 in each channel, which is 16/255 of full.
    EXPECT_TRUE(sameColor(page.backgroundColor(), 16 / 255.0, 16 / 255.0, 16 / 255.0));

    const auto heading = attributesOf(page, "Questions", "Questions");
    EXPECT_TRUE(sameColor(heading.foregroundColor, 1, 0, 0));
    EXPECT_EQ(heading.font->pointSize(), 24);
    EXPECT_GE(heading.font->face().weight, 600);

    const std::string first = "First paragraph with bold and a link here.";
    const auto body = attributesOf(page, first, "First");
    EXPECT_TRUE(sameColor(body.foregroundColor, 1, 1, 1)) << "@media rules are skipped";
    // With no font size set, body text is 16 points.
    EXPECT_EQ(body.font->pointSize(), 16);
    EXPECT_LT(body.font->face().weight, 600);
    EXPECT_GE(attributesOf(page, first, "bold").font->face().weight, 600);
    // #ff0066 is 255, 0 and 102, that is 1, 0 and 0.4; its !important rule gives the link that
    // color over the paragraph's.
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
    // The link's range is a byte range into the paragraph's collapsed text.
    EXPECT_EQ(first.substr(links[0].range.location, links[0].range.length), "link here");
}

TEST(WebPageTest, BoldAndItalicComeFromTheFacesOfTheNamedFamily) {
    auto& registry = UIFontFaceRegistry::shared();
    // Registers three faces of one family, weights 500, 600 and italic 300, in the shared
    // registry; they stay there until reset() below.
    registry.registerFace("Brand-Medium", {"Brand", "Inter", 500, false});
    registry.registerFace("Brand-SemiBold", {"Brand", "Inter", 600, false});
    registry.registerFace("Brand-LightItalic", {"Brand", "Inter", 300, true});
    const std::string body =
        "<p>plain <b>bold</b> <i>slanted</i> <b><i>both</i></b></p><h1>Head</h1>";
    const std::string text = "plain bold slanted both";
    struct Case {
        const char* family;  // as the page's style names it
        const char* plain;
    };
    // A face's name stands for its family; a family's name is the family.
    for (const Case& c :
         {Case{"\"Brand-Medium\", sans-serif", "Brand-Medium"}, Case{"Brand", "Brand-Medium"}}) {
        SCOPED_TRACE(c.family);
        const WebPage page =
            WebPage::parse("<body style='font-family: " + std::string(c.family) + "'>" + body);
        EXPECT_EQ(attributesOf(page, text, "plain").font->fontName(), c.plain);
        // No face of 700: the nearest, 600.
        EXPECT_EQ(attributesOf(page, text, "bold").font->fontName(), "Brand-SemiBold");
        EXPECT_EQ(attributesOf(page, "Head", "Head").font->fontName(), "Brand-SemiBold");
        // The only italic face is the 300 one, and it is chosen even for bold italic, so slant
        // wins over weight.
        EXPECT_EQ(attributesOf(page, text, "slanted").font->fontName(), "Brand-LightItalic");
        EXPECT_EQ(attributesOf(page, text, "both").font->fontName(), "Brand-LightItalic");
    }
    // A family without an italic face draws italics in its nearest upright face.
    registry.reset();
    registry.registerFace("Plain-Medium", {"Plain", "Inter", 500, false});
    const WebPage page = WebPage::parse("<body style='font-family: Plain'><p><i>slanted</i></p>");
    EXPECT_EQ(attributesOf(page, "slanted", "slanted").font->fontName(), "Plain-Medium");
    registry.reset();
}

TEST(WebPageTest, BlocksAreStackedWithTheirMarginsAndListsIndented) {
    WebPage page = WebPage::parse(kHelpPage);
    // Lays the page out 320 points wide.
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
    // List and definition content is indented 40 from the body's 8-point margin, giving x 48 and a
    // width of 320 - 16 - 40 = 264.
    EXPECT_EQ(paragraphShowing(page, "1. Alpha").frame.origin.x, 8 + 40);
    EXPECT_EQ(paragraphShowing(page, "Because.").frame.origin.x, 8 + 40);
    EXPECT_EQ(paragraphShowing(page, "1. Alpha").frame.size.width, 320 - 16 - 40);
    EXPECT_GT(page.contentHeight(), CGRectGetMaxY(paragraphShowing(page, "Because.").frame));

    // Narrower, the long paragraph wraps onto more lines.
    const CGFloat wide = first.frame.size.height;
    // Lays the same page out again at 120 points, reusing the page object.
    page.layout(120);
    EXPECT_GT(
        paragraphShowing(page, "First paragraph with bold and a link here.").frame.size.height,
        wide);
}

TEST(WebPageTest, MalformedPagesStillGiveAPage) {
    std::string deep;
    // 2000 nested divs, to check that deep nesting still yields a page.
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
    // Each input must parse and lay out without throwing and give a height of at least 0. For
    // "<li>a<li>b" each item becomes its own line, and `text()` joins blocks with "\n".
    for (const auto& [html, expected] : cases) {
        SCOPED_TRACE(html.substr(0, 60));
        WebPage page = WebPage::parse(html);
        page.layout(200);
        // The deep case and the case with raw high bytes are not compared by text; only that they
        // give a page.
        if (html != deep && html.find('\xff') == std::string::npos) {
            EXPECT_EQ(page.text(), expected);
        }
        EXPECT_GE(page.contentHeight(), 0);
    }
}

// Writes what a web view tells its delegate, and answers should-start as told.
class RecordingWebDelegate : public UIWebViewDelegate {
  public:
    // Logs the navigation type as "link" or "other" with the full URL, then answers `allow`, so a
    // test can refuse a load.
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
    // Describes the view as loading or not and the text of the page it shows at that moment.
    static std::string _state(const UIWebView& webView) {
        return std::string(webView.isLoading() ? "loading, " : "") + "showing \"" +
               webView.page().text() + "\"";
    }
};

class UIWebViewTest : public UITest {
  protected:
    UIWebViewTest() {
        // Sets the delegate and lays the view out once, so that each test starts from a laid-out
        // 320 × 200 view.
        webView->delegate = delegate;
        webView->layoutIfNeeded();
    }

    // Loads the help page with a /bundle/ base, lets two turns pass so that the load completes,
    // then clears the log so that a test sees only its own calls.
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
    // Nothing is asked or started during the load call itself.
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
    // With no base URL, the request is about:blank. Refused, nothing starts and the help page
    // stays.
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
        // The link is found by its text despite the extra spaces. Its relative href resolves
        // against the /bundle/ base.
        EXPECT_EQ(webView->clickLinkWithText(" link  here "), c.expected);
        advance(0);
        advance(0);
        EXPECT_EQ(delegate->log, c.expectedLog);
        // Whether the load is refused or fails, the help page stays shown.
        EXPECT_EQ(webView->page().title(), "Help");
    }
}

TEST_F(UIWebViewTest, ScriptLinksAndMissingLinksAreNotFollowed) {
    // The href has a leading space and mixed case, and it is still treated as a script link.
    webView->loadHTMLString("<a href=' JavaScript:alert(1)'>Run</a>", std::nullopt);
    advance(0);
    advance(0);
    delegate->log.clear();

    EXPECT_EQ(webView->clickLinkWithText("Run"), UIWebViewLinkClick::Refused);
    EXPECT_EQ(webView->clickLinkWithText("Elsewhere"), UIWebViewLinkClick::NotFound);
    EXPECT_FALSE(webView->requestNavigation({*NSURL::URLWithString("javascript:alert(2)")},
                                            UIWebViewNavigationType::Other));
    advance(0);
    // Script links are refused without asking the delegate, and a missing link asks nothing
    // either.
    EXPECT_THAT(delegate->log, IsEmpty());
}

TEST_F(UIWebViewTest, ClickedLinksLoadFilePagesAndScriptedNavigationsAskWithTheirType) {
    // Writes a real page in the temporary directory, so that a clicked relative link has a file to
    // load.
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
    // The clicked file is loaded and shown, and the last delegate call is its finish.
    EXPECT_EQ(webView->page().text(), "More\nTop");
    EXPECT_EQ(delegate->log.back(), "didFinish");

    // A jump within the page asks but loads nothing.
    delegate->log.clear();
    EXPECT_EQ(webView->clickLinkWithText("Top"), UIWebViewLinkClick::Started);
    advance(0);
    // The in-page "#top" jump logs only its should-start; nothing loads.
    EXPECT_EQ(delegate->log.size(), 1u);

    // A script's navigation (an analytics link) is "other".
    delegate->log.clear();
    const auto analytics = *NSURL::URLWithString("file:///pelagoanalytics:/Why");
    // requestNavigation asks as Other and returns the delegate's answer at once; the entry is
    // there without advancing.
    EXPECT_TRUE(webView->requestNavigation({analytics}, UIWebViewNavigationType::Other));
    EXPECT_THAT(delegate->log, ElementsAre("shouldStart other file:///pelagoanalytics:/Why"));
    std::filesystem::remove_all(folder);
}

// What reaches the drawing interface: fills and texts.
struct RecordingContext : CGContext {
    void saveGState() override {}
    void restoreGState() override {}
    void concatCTM(const CGAffineTransform&) override {}
    void setAlpha(CGFloat) override {}
    void beginTransparencyLayer(CGFloat) override {}
    void endTransparencyLayer() override {}
    void clipToRect(const CGRect&) override {}
    void clipToPath(const CGPath&, CGPathFillRule) override {}
    void fillRect(const CGRect&, const UIColor&) override {}
    void fillPath(const CGPath&, const UIColor&, CGPathFillRule) override {}
    void strokePath(const CGPath&, const UIColor&, const CGStrokeStyle&) override {}
    void drawLinearGradient(const CGGradient&, CGPoint, CGPoint) override {}
    void drawImage(const UIImage&, const CGRect&) override {}
    void drawAttributedString(const NSAttributedString& text, const CGRect&,
                              const TextLayoutOptions&) override {
        texts.push_back(text.string());
    }
    std::vector<std::string> texts;
};

// Writes the scroll view's delegate sequence.
class RecordingScrollDelegate : public UIScrollViewDelegate {
  public:
    void scrollViewWillBeginDragging(UIScrollView&) override { log.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override {
        log.push_back(decelerate ? "didEndDragging decelerating" : "didEndDragging");
    }
    void scrollViewDidEndDecelerating(UIScrollView&) override {
        log.push_back("didEndDecelerating");
    }
    Log log;
};

TEST_F(UIWebViewTest, ThePageScrollsInTheScrollViewAndOnlyWhatIsInSightIsDrawn) {
    loadHelpPage();
    UIScrollView& scrollView = *webView->scrollView();
    EXPECT_EQ(scrollView.frame(), webView->bounds());
    EXPECT_EQ(scrollView.contentSize(), (CGSize{320, webView->page().contentHeight()}));
    ASSERT_GT(scrollView.contentSize().height, 300);
    ASSERT_NE(scrollView.backgroundColor(), nullptr);
    EXPECT_EQ(scrollView.backgroundColor()->rgba(),
              (UIColor::RGBA{16 / 255.0, 16 / 255.0, 16 / 255.0, 1}));
    // The first subview of the scroll view is the view that draws the page.
    auto& document = *scrollView.subviews().front();

    RecordingContext top;
    document.drawRect(document.bounds(), top);
    EXPECT_EQ(top.texts.front(), "Questions");
    // "Because." lies below the 200-point view, so it is not drawn from the top.
    EXPECT_EQ(std::count(top.texts.begin(), top.texts.end(), "Because."), 0);

    // A finger drags the page up to its end, with the scroll view's delegate sequence.
    const auto scrollDelegate = std::make_shared<RecordingScrollDelegate>();
    scrollView.setDelegate(scrollDelegate);
    // Drags 1000 points up, past the end of the content; advance(1) lets the deceleration finish.
    ASSERT_TRUE(scrollView.simulateDrag({0, -1000}));
    advance(1);
    EXPECT_THAT(scrollDelegate->log, ElementsAre("willBeginDragging", "didEndDragging decelerating",
                                                 "didEndDecelerating"));
    // The offset stops at the content height minus the view's 200 points.
    EXPECT_EQ(scrollView.contentOffset().y, scrollView.contentSize().height - 200);
    RecordingContext bottom;
    document.drawRect(document.bounds(), bottom);
    EXPECT_EQ(bottom.texts.back(), "Because.");
    EXPECT_EQ(std::count(bottom.texts.begin(), bottom.texts.end(), "Questions"), 0);

    // A new page starts at the top.
    loadHelpPage();
    // Loading again puts the offset back to 0.
    EXPECT_EQ(scrollView.contentOffset().y, 0);
}

TEST_F(UIWebViewTest, AWiderOrNarrowerViewLaysThePageOutAgain) {
    loadHelpPage();
    const CGFloat wide = webView->scrollView()->contentSize().height;
    // Halving the width lays the page out again at 160 points, so it wraps onto more lines and
    // grows taller.
    webView->setFrame(CGRectMake(0, 0, 160, 200));
    webView->layoutIfNeeded();
    EXPECT_EQ(webView->scrollView()->contentSize().width, 160);
    EXPECT_GT(webView->scrollView()->contentSize().height, wide);
    EXPECT_EQ(webView->page().layoutWidth(), 160);
}

// Without a renderer, text is laid out by the estimate: a character of a 20 px font is 10 points
// wide and its line 24 points high.
TEST_F(UIWebViewTest, ATapOnALinksTextFollowsItAsLinkClicked) {
    // With no margins and 20-point text, 20 paragraphs of "Line" fill 20 × 24 = 480 points, so the
    // link paragraph runs from y 480 to 504.
    std::string html = "<body style='margin: 0; font-size: 20px'>";
    for (int line = 0; line < 20; ++line) {
        html += "<p style='margin: 0'>Line</p>";
    }
    html += "<p style='margin: 0'>ab <a href='mailto:help@vela.example'>mail</a></p></body>";
    webView->loadHTMLString(html, NSURL::fileURLWithPath("/bundle/"));
    advance(0);
    advance(0);
    delegate->log.clear();
    // Refuses every navigation, so a tap is logged but never leaves the page between cases.
    delegate->allow = false;
    // Puts the view in a key, visible window before tapping; the window is hidden at the end.
    const auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
    window->addSubview(webView);
    window->makeKeyAndVisible();
    const auto recognizer = [&]() -> UIGestureRecognizer& {
        const auto& document = *webView->scrollView()->subviews().front();
        // The page's view must carry exactly one recognizer, and that one recognizer handles the
        // taps.
        EXPECT_EQ(document.gestureRecognizers().size(), 1u);
        return *document.gestureRecognizers().front();
    };

    // Scrolls to 380, so that 480 to 504 lies inside the 200-point view; the tap points below are
    // page coordinates.
    webView->scrollView()->setContentOffset({0, 380});
    struct Case {
        const char* name;
        CGPoint point;  // in the page
        Log expected;
    };
    // "ab " takes 30 points, so "mail" spans x 30 to 70. The last letter spans 60 to 70, 15 lands
    // on "ab", 100 is past the line's end, and y 10 is on the first "Line".
    const std::vector<Case> cases = {
        {"on the link", {45, 490}, {"shouldStart link mailto:help@vela.example"}},
        {"on its last letter", {69, 481}, {"shouldStart link mailto:help@vela.example"}},
        {"before it", {15, 490}, {}},
        {"beside the line", {100, 490}, {}},
        {"on a paragraph without links", {15, 10}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delegate->log.clear();
        recognizer().recognize(c.point);
        EXPECT_EQ(delegate->log, c.expected);
    }
    // Where a finger finds the link: the middle of its first character.
    EXPECT_EQ(webView->page().pointOfLinkWithText("mail"), CGPointMake(35, 492));
    EXPECT_EQ(webView->page().pointOfLinkWithText("ab"), std::nullopt);
    window->setHidden(true);
}

}  // namespace
