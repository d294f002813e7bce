/*
 * Parses HTML with libxml2 into a tree of WebPageBlock, styled by a built-in sheet, the page's
 * <style> rules and its style attributes. It then lays the tree out at a width, draws it, and
 * answers text and link queries. WebPageBuilder walks the document once: block-level elements
 * become nested blocks. Text inside them is gathered as attributed runs and flushed into a
 * paragraph block (one holding text) whenever a block opens or closes. layout sets every frame,
 * and draw, linkAtPoint, pointOfLinkWithText and textInRect read those frames. Link ranges are
 * byte offsets into each paragraph's text.
 */
#include "platform/ui/WebPage.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <libxml/HTMLparser.h>

#include "platform/ui/CSSValue.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIFontFaceRegistry.h"

namespace {

// The browser's own defaults, beneath every page's styles.
constexpr const char* kDefaultStyleSheet = R"(
head, script, style, title, meta, link, template, noscript { display: none }
body { margin: 8px }
h1 { font-size: 2em; font-weight: bold; margin: 0.67em 0 }
h2 { font-size: 1.5em; font-weight: bold; margin: 0.83em 0 }
h3 { font-size: 1.17em; font-weight: bold; margin: 1em 0 }
h4 { font-weight: bold; margin: 1.33em 0 }
h5 { font-size: 0.83em; font-weight: bold; margin: 1.67em 0 }
h6 { font-size: 0.67em; font-weight: bold; margin: 2.33em 0 }
p, dl, blockquote, pre, figure { margin: 1em 0 }
ul, ol { margin: 1em 0; padding-left: 40px }
li { display: list-item }
dd { margin-left: 40px }
blockquote { margin-left: 40px; margin-right: 40px }
b, strong, dt, th { font-weight: bold }
i, em, cite, dfn, var, address { font-style: italic }
small { font-size: smaller }
big { font-size: larger }
a { color: #0000ee }
)";

// Tags that default to block display; any other tag is inline unless a CSS display value says
// otherwise.
constexpr const char* kBlockTags[] = {
    "html",   "body",       "div",     "p",       "h1",      "h2",       "h3",      "h4",
    "h5",     "h6",         "ul",      "ol",      "li",      "dl",       "dt",      "dd",
    "header", "footer",     "section", "article", "nav",     "aside",    "main",    "blockquote",
    "pre",    "table",      "thead",   "tbody",   "tr",      "td",       "th",      "form",
    "figure", "figcaption", "address", "hr",      "caption", "fieldset", "details", "summary",
};

enum class Display { Block, Inline, ListItem, None };

// The properties children inherit.
struct TextStyle {
    CGFloat fontSize = 16;
    std::vector<std::string> families;
    int weight = 400;
    bool italic = false;
    std::shared_ptr<UIColor> color = UIColor::blackColor();
    NSTextAlignment alignment = NSTextAlignment::Left;
    CGFloat lineHeight = 0;  // 0: as the font has it
};

struct ElementStyle {
    TextStyle text;
    Display display = Display::Inline;
    UIEdgeInsets margin;
    UIEdgeInsets padding;
    std::shared_ptr<UIColor> backgroundColor;
};

// A missing attribute and an empty one both give "". xmlGetProp returns a copy that has to be
// released with xmlFree.
std::string attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) {
        return "";
    }
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// For an element this is the joined text of all its descendants, used for <style> and <title>
// bodies.
std::string contentOf(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    if (!content) {
        return "";
    }
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

std::string nameOf(const xmlNode* node) {
    return node->name ? reinterpret_cast<const char*>(node->name) : "";
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::vector<std::string> splitWords(const std::string& text) {
    std::stringstream stream(text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

// `"Helvetica Neue", Arial` gives ["Helvetica Neue", "Arial"]. Quotes and blanks are trimmed from
// both ends of each entry, and empty entries are dropped.
std::vector<std::string> fontFamilies(const std::string& value) {
    std::vector<std::string> families;
    std::stringstream stream(value);
    std::string family;
    while (std::getline(stream, family, ',')) {
        family.erase(0, family.find_first_not_of(" \t\"'"));
        family.erase(family.find_last_not_of(" \t\"'") + 1);
        if (!family.empty()) {
            families.push_back(family);
        }
    }
    return families;
}

// With parent 400, "bolder" gives 700 and "lighter" 300; with parent 800, "bolder" stays 800. A
// number must be the whole value and within 100–900, so "500px" or "950" give nullopt and the
// caller keeps its weight.
std::optional<int> fontWeight(const std::string& value, int parent) {
    if (value == "normal") {
        return 400;
    }
    if (value == "bold") {
        return 700;
    }
    if (value == "bolder") {
        return std::max(700, parent);
    }
    if (value == "lighter") {
        return std::min(300, parent);
    }
    int weight = 0;
    std::istringstream stream(value);
    if (stream >> weight && stream.eof() && weight >= 100 && weight <= 900) {
        return weight;
    }
    return std::nullopt;
}

// "margin: 1px 2px" and its kind: one to four lengths, in the order top, right, bottom, left.
void applyBoxShorthand(const std::string& value, CGFloat emSize, UIEdgeInsets& insets) {
    std::vector<CGFloat> lengths;
    for (const auto& word : splitWords(value)) {
        lengths.push_back(word == "auto" ? 0 : CSSValue::length(word, emSize, 0).value_or(0));
    }
    // UIEdgeInsets takes top, left, bottom, right, so CSS order is rearranged: "1px 2px 3px" gives
    // top 1, left and right 2, bottom 3. "auto" and unreadable words count as 0, and zero or more
    // than four words leave the insets as they were.
    switch (lengths.size()) {
        case 1:
            insets = {lengths[0], lengths[0], lengths[0], lengths[0]};
            break;
        case 2:
            insets = {lengths[0], lengths[1], lengths[0], lengths[1]};
            break;
        case 3:
            insets = {lengths[0], lengths[1], lengths[2], lengths[1]};
            break;
        case 4:
            insets = {lengths[0], lengths[3], lengths[2], lengths[1]};
            break;
        default:
            break;
    }
}

void applyBoxSides(const CSSDeclarations& declarations, const std::string& property, CGFloat emSize,
                   UIEdgeInsets& insets) {
    if (const auto found = declarations.find(property); found != declarations.end()) {
        applyBoxShorthand(found->second, emSize, insets);
    }
    // Side properties are applied after the shorthand, so "margin-top" overrides the top of
    // "margin" whatever their order in the source.
    const std::pair<const char*, CGFloat UIEdgeInsets::*> sides[] = {
        {"-top", &UIEdgeInsets::top},
        {"-right", &UIEdgeInsets::right},
        {"-bottom", &UIEdgeInsets::bottom},
        {"-left", &UIEdgeInsets::left}};
    for (const auto& [suffix, side] : sides) {
        if (const auto found = declarations.find(property + suffix); found != declarations.end()) {
            if (const auto length = CSSValue::length(found->second, emSize, 0)) {
                insets.*side = *length;
            }
        }
    }
}

ElementStyle computeStyle(const std::string& tag, const CSSDeclarations& declarations,
                          const TextStyle& parent) {
    ElementStyle style;
    // Text properties start as the parent's and so are inherited. Display, margin, padding and
    // background start from defaults.
    style.text = parent;
    const bool block =
        std::find(std::begin(kBlockTags), std::end(kBlockTags), tag) != std::end(kBlockTags);
    style.display = block ? Display::Block : Display::Inline;
    const auto value = [&declarations](const char* property) -> std::optional<std::string> {
        const auto found = declarations.find(property);
        return found != declarations.end() ? std::optional(found->second) : std::nullopt;
    };
    if (const auto size = value("font-size")) {
        // Relative sizes resolve against the parent's size, and an unreadable value keeps the
        // parent's.
        style.text.fontSize = CSSValue::fontSize(*size, parent.fontSize).value_or(parent.fontSize);
    }
    if (const auto color = value("color")) {
        if (auto parsed = CSSValue::color(*color)) {
            style.text.color = std::move(parsed);
        }
    }
    if (const auto family = value("font-family")) {
        style.text.families = fontFamilies(*family);
    }
    if (const auto weight = value("font-weight")) {
        style.text.weight = fontWeight(*weight, parent.weight).value_or(style.text.weight);
    }
    if (const auto slant = value("font-style")) {
        style.text.italic = *slant == "italic" || *slant == "oblique";
    }
    if (const auto align = value("text-align")) {
        static const std::map<std::string, NSTextAlignment> alignments = {
            {"left", NSTextAlignment::Left},
            {"right", NSTextAlignment::Right},
            {"center", NSTextAlignment::Center},
            {"justify", NSTextAlignment::Justified}};
        if (const auto found = alignments.find(*align); found != alignments.end()) {
            style.text.alignment = found->second;
        }
    }
    if (const auto lineHeight = value("line-height")) {
        std::istringstream stream(*lineHeight);
        double factor = 0;
        if (*lineHeight == "normal") {
            style.text.lineHeight = 0;
        } else if (stream >> factor && stream.eof()) {
            // A bare number is a factor of this element's font size, stored as an absolute height.
            // font-size 20 with line-height 1.5 gives 30, and children inherit 30, not the factor.
            style.text.lineHeight = factor * style.text.fontSize;
        } else if (const auto length =
                       CSSValue::length(*lineHeight, style.text.fontSize, style.text.fontSize)) {
            style.text.lineHeight = *length;
        }
    }
    if (const auto display = value("display")) {
        static const std::map<std::string, Display> displays = {
            {"none", Display::None},           {"block", Display::Block},
            {"list-item", Display::ListItem},  {"inline", Display::Inline},
            {"inline-block", Display::Inline}, {"flex", Display::Block},
            {"table", Display::Block},         {"table-row", Display::Block},
            {"table-cell", Display::Block}};
        // Unknown values such as "grid" keep the tag's default display.
        if (const auto found = displays.find(*display); found != displays.end()) {
            style.display = found->second;
        }
    }
    // Em lengths in margin and padding use this element's own font size, computed above.
    applyBoxSides(declarations, "margin", style.text.fontSize, style.margin);
    applyBoxSides(declarations, "padding", style.text.fontSize, style.padding);
    // "background-color" is read after "background", so it wins when both are set. Within a value,
    // the last word that parses as a colour is kept. The whole value is then tried too, covering
    // colours with inner spaces such as "rgb(0, 0, 0)" that splitting breaks apart.
    for (const char* property : {"background", "background-color"}) {
        if (const auto background = value(property)) {
            for (const auto& word : splitWords(*background)) {
                if (auto color = CSSValue::color(word)) {
                    style.backgroundColor = std::move(color);
                }
            }
            if (auto whole = CSSValue::color(*background)) {
                style.backgroundColor = std::move(whole);
            }
        }
    }
    return style;
}

std::shared_ptr<UIFont> fontFor(const TextStyle& style) {
    static const char* const generic[] = {"serif",         "sans-serif", "monospace", "system-ui",
                                          "-apple-system", "cursive",    "fantasy"};
    // Families are tried in order. A generic name ends the search and falls to the system font, as
    // does a list where no family has a registered face.
    for (const auto& family : style.families) {
        if (std::find(std::begin(generic), std::end(generic), family) != std::end(generic)) {
            break;
        }
        // A face's name stands for its family: the family's face for the weight and slant.
        if (const auto face =
                UIFontFaceRegistry::shared().faceNameInFamily(family, style.weight, style.italic)) {
            return UIFont::fontWithName(*face, style.fontSize);
        }
    }
    // The italic system font takes no weight, so italic text without a matching face loses its
    // weight.
    if (style.italic) {
        return UIFont::italicSystemFontOfSize(style.fontSize);
    }
    return UIFont::systemFontOfSize(style.fontSize, style.weight);
}

NSParagraphStyle paragraphStyleFor(const TextStyle& style) {
    NSParagraphStyle paragraph;
    paragraph.alignment = style.alignment;
    paragraph.lineBreakMode = NSLineBreakMode::ByWordWrapping;
    paragraph.minimumLineHeight = style.lineHeight;
    paragraph.maximumLineHeight = style.lineHeight;
    return paragraph;
}

// One set of options for measuring, drawing and hit testing keeps them in agreement on line
// breaks.
constexpr TextLayoutOptions kPageTextOptions{0, NSLineBreakMode::ByWordWrapping};

}  // namespace

// Walks the parsed document, computing each element's style, and gathers inline content into
// paragraphs inside the blocks of block-level elements.
class WebPageBuilder {
  public:
    explicit WebPageBuilder(WebPage& page) : page_(page) {
        // The built-in sheet comes first; _collectStyleSheets appends the page's sheets after it.
        sheet_ = CSSStyleSheet::parse(kDefaultStyleSheet);
    }

    void build(xmlDoc* document) {
        xmlNode* top = xmlDocGetRootElement(document);
        // Sheets and title come from a separate first pass, so a <style> anywhere in the document
        // also applies to elements that precede it.
        _collectStyleSheets(top);
        // Seeds the block style stack so text outside any block element still gets a paragraph
        // style in _attributes.
        blockStyles_.push_back(TextStyle{});
        _children(top, page_.root_, TextStyle{});
        // Text left after the last block becomes a final paragraph of the root.
        _flush(page_.root_);
    }

  private:
    struct Run {
        std::string text;
        NSTextAttributes attributes;
    };
    struct OpenLink {
        std::string href;
        std::size_t start;
    };
    struct List {
        bool ordered;
        int count = 0;
    };

    void _collectStyleSheets(xmlNode* node) {
        for (; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE) {
                continue;
            }
            // Does not descend into <style> or <title>, and only the first title in document order
            // is kept.
            if (nameOf(node) == "style") {
                sheet_.append(CSSStyleSheet::parse(contentOf(node)));
            } else if (nameOf(node) == "title" && !page_.title_) {
                page_.title_ = contentOf(node);
            } else {
                _collectStyleSheets(node->children);
            }
        }
    }

    void _children(xmlNode* node, WebPageBlock& block, const TextStyle& style) {
        for (; node; node = node->next) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                _appendText(contentOf(node), style);
            } else if (node->type == XML_ELEMENT_NODE) {
                _element(node, block, style);
            }
        }
    }

    void _element(xmlNode* node, WebPageBlock& block, const TextStyle& parent) {
        const std::string tag = nameOf(node);
        CSSElement element{tag, attribute(node, "id"), splitWords(attribute(node, "class"))};
        // path_ holds the ancestor chain with this element last, for selector matching. It is
        // popped on every way out of this method.
        path_.push_back(std::move(element));
        CSSDeclarations declarations;
        // Later matches overwrite earlier ones for the same property. The style attribute is
        // applied last, so it wins over every sheet rule.
        for (const auto* matched : sheet_.matching(path_)) {
            for (const auto& [property, value] : *matched) {
                declarations[property] = value;
            }
        }
        for (const auto& [property, value] :
             CSSStyleSheet::parseDeclarations(attribute(node, "style"))) {
            declarations[property] = value;
        }
        const ElementStyle style = computeStyle(tag, declarations, parent);
        // display:none drops the whole subtree, text included.
        if (style.display == Display::None) {
            path_.pop_back();
            return;
        }
        if (tag == "br") {
            _appendBreak(style.text);
        } else if (style.display == Display::Inline) {
            const bool link = tag == "a" && !attribute(node, "href").empty();
            if (link) {
                // The start is the byte length of the paragraph gathered so far. _closeLink turns
                // it into a range once the children are appended.
                links_.push_back({attribute(node, "href"), _length()});
            }
            _children(node->children, block, style.text);
            if (link) {
                _closeLink();
            }
        } else {
            _block(node, tag, style, block);
        }
        path_.pop_back();
    }

    void _block(xmlNode* node, const std::string& tag, const ElementStyle& style,
                WebPageBlock& parent) {
        // Flushing first makes text that came before this block a paragraph of the parent ahead of
        // the block, keeping document order in parent.children.
        _flush(parent);
        WebPageBlock block;
        block.tag = tag;
        block.margin = style.margin;
        block.padding = style.padding;
        block.backgroundColor = style.backgroundColor;
        if (tag == "body" || tag == "html") {
            // The first body or html element with a background sets the page background.
            if (style.backgroundColor && !page_.backgroundColor_) {
                page_.backgroundColor_ = style.backgroundColor;
            }
        }
        const bool list = tag == "ul" || tag == "ol";
        if (list) {
            lists_.push_back({tag == "ol"});
        }
        if (style.display == Display::ListItem) {
            // Items are numbered within the innermost open ul or ol, so nested lists count
            // separately. An item in a ul or outside any list gets a bullet. The marker waits for
            // the item's first visible character.
            List* owner = lists_.empty() ? nullptr : &lists_.back();
            const int number = owner ? ++owner->count : 1;
            pendingMarker_ = owner && owner->ordered ? std::to_string(number) + ". " : "\u2022 ";
        }
        // Alignment and line height of paragraphs come from the innermost block, not from inline
        // elements inside it.
        blockStyles_.push_back(style.text);
        _children(node->children, block, style.text);
        _flush(block);
        blockStyles_.pop_back();
        if (list) {
            lists_.pop_back();
        }
        // The block joins its parent only after its whole subtree is built.
        parent.children.push_back(std::move(block));
    }

    NSTextAttributes _attributes(const TextStyle& style) const {
        NSTextAttributes attributes;
        attributes.font = fontFor(style);
        attributes.foregroundColor = style.color;
        attributes.paragraphStyle = paragraphStyleFor(blockStyles_.back());
        return attributes;
    }

    std::size_t _length() const {
        std::size_t length = 0;
        for (const auto& run : runs_) {
            length += run.text.size();
        }
        return length;
    }

    void _append(const std::string& text, const TextStyle& style) {
        // Extending the last run when attributes match keeps one run per style change rather than
        // one per text node.
        if (!runs_.empty() && runs_.back().attributes.isEqual(_attributes(style))) {
            runs_.back().text += text;
        } else {
            runs_.push_back({text, _attributes(style)});
        }
    }

    // Runs of white space collapse to one space; none starts a paragraph.
    void _appendText(const std::string& text, const TextStyle& style) {
        std::string collapsed;
        for (const char c : text) {
            if (isSpace(c)) {
                // lastWasSpace_ persists between calls, so space ending one text node and space
                // starting the next collapse into one. It is true at a paragraph start, so leading
                // blanks vanish: "  a \n b" gives "a b".
                if (!lastWasSpace_) {
                    collapsed += ' ';
                    lastWasSpace_ = true;
                }
                continue;
            }
            // The first visible character of a list item's paragraph brings its marker.
            if (pendingMarker_ && collapsed.empty() && _length() == 0) {
                _append(*pendingMarker_, style);
                pendingMarker_.reset();
            }
            collapsed += c;
            lastWasSpace_ = false;
        }
        if (!collapsed.empty()) {
            _append(collapsed, style);
        }
    }

    void _appendBreak(const TextStyle& style) {
        _append("\n", style);
        // Marking space as seen drops the blanks right after a <br>.
        lastWasSpace_ = true;
    }

    void _closeLink() {
        OpenLink open = links_.back();
        links_.pop_back();
        const std::size_t end = _length();
        // A link whose children added no text is dropped. Its shown text is filled in by _flush.
        if (end > open.start) {
            paragraphLinks_.push_back({"", open.href, {open.start, end - open.start}});
        }
    }

    // Ends the paragraph being gathered, as a text block of `block`.
    void _flush(WebPageBlock& block) {
        // The next paragraph starts as if after a space, so its leading blanks are dropped.
        lastWasSpace_ = true;
        std::string whole;
        for (const auto& run : runs_) {
            whole += run.text;
        }
        // Trailing spaces and newlines are trimmed. A paragraph with nothing else, such as one
        // holding only <br>, adds no block.
        const auto end = whole.find_last_not_of(" \n");
        if (end == std::string::npos) {
            runs_.clear();
            paragraphLinks_.clear();
            return;
        }
        const std::size_t length = end + 1;
        NSMutableAttributedString text;
        std::size_t offset = 0;
        // Runs are copied up to the trimmed length: "Hi " + "there " has length 8, so the second
        // run is cut to "there".
        for (const auto& run : runs_) {
            if (offset >= length) {
                break;
            }
            text.appendAttributedString(
                NSAttributedString(run.text.substr(0, length - offset), run.attributes));
            offset += run.text.size();
        }
        WebPageBlock paragraph;
        // A paragraph carries its block's tag but no margin or padding of its own.
        paragraph.tag = block.tag;
        for (auto link : paragraphLinks_) {
            // Links lying wholly in the trimmed tail are dropped and the rest are clipped. Their
            // stored text is the visible text without surrounding spaces, which
            // pointOfLinkWithText compares against.
            if (link.range.location >= length) {
                continue;
            }
            link.range.length = std::min(link.range.length, length - link.range.location);
            std::string shown = whole.substr(link.range.location, link.range.length);
            shown.erase(0, shown.find_first_not_of(' '));
            shown.erase(shown.find_last_not_of(' ') + 1);
            link.text = shown;
            paragraph.links.push_back(std::move(link));
        }
        paragraph.text = std::move(text);
        block.children.push_back(std::move(paragraph));
        runs_.clear();
        paragraphLinks_.clear();
    }

    WebPage& page_;
    CSSStyleSheet sheet_;
    std::vector<CSSElement> path_;
    std::vector<TextStyle> blockStyles_;
    std::vector<List> lists_;
    std::vector<Run> runs_;
    std::vector<OpenLink> links_;
    std::vector<WebPageLink> paragraphLinks_;
    std::optional<std::string> pendingMarker_;
    bool lastWasSpace_ = true;
};

WebPage WebPage::parse(const std::string& html) {
    WebPage page;
    // Empty input gives a page with an empty root, without calling the parser.
    if (html.empty()) {
        return page;
    }
    // Parsed as UTF-8 with error and warning output off and network access disabled. unique_ptr
    // frees the document with xmlFreeDoc on every path.
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
        &xmlFreeDoc);
    if (document) {
        WebPageBuilder(page).build(document.get());
    }
    return page;
}

namespace {

// Returns the block's height, including its padding but not its own margins. Children sit at their
// left margin inside the padding and are narrowed by both side margins.
CGFloat layoutBlock(WebPageBlock& block, CGFloat x, CGFloat y, CGFloat width) {
    const CGFloat innerX = x + block.padding.left;
    const CGFloat innerWidth =
        std::max<CGFloat>(width - block.padding.left - block.padding.right, 0);
    CGFloat cursor = y + block.padding.top;
    if (block.text) {
        // Text is measured at the inner width (at least 1) with a zero height, rounded up to whole
        // points.
        cursor += std::ceil(
            TextLayoutEngine::current()
                .sizeThatFits(*block.text, {std::max<CGFloat>(innerWidth, 1), 0}, kPageTextOptions)
                .height);
    }
    // Vertical margins between neighbours collapse to the larger.
    CGFloat previousMargin = 0;
    bool first = true;
    for (auto& child : block.children) {
        // A child with bottom margin 16 followed by one with top margin 10 sits 16 apart, not 26.
        // The first child's top margin and the last child's bottom margin stay inside this block.
        cursor += first ? child.margin.top : std::max(previousMargin, child.margin.top);
        cursor += layoutBlock(child, innerX + child.margin.left, cursor,
                              innerWidth - child.margin.left - child.margin.right);
        previousMargin = child.margin.bottom;
        first = false;
    }
    cursor += previousMargin + block.padding.bottom;
    block.frame = CGRectMake(x, y, width, cursor - y);
    return cursor - y;
}

// Only vertical overlap counts, and touching edges do not: a frame from 0 to 100 does not meet a
// rect from 100 to 200.
bool meets(const CGRect& frame, const CGRect& rect) {
    return CGRectGetMinY(frame) < CGRectGetMaxY(rect) && CGRectGetMaxY(frame) > CGRectGetMinY(rect);
}

void drawBlock(const WebPageBlock& block, CGContext& context, const CGRect& rect) {
    // A block holds its children, so one out of sight holds none in sight.
    if (!meets(block.frame, rect)) {
        return;
    }
    if (block.backgroundColor) {
        // Painting goes background, then text inside the padding, then children, so children draw
        // over their parent.
        context.fillRect(block.frame, *block.backgroundColor);
    }
    if (block.text) {
        context.drawAttributedString(*block.text, UIEdgeInsetsInsetRect(block.frame, block.padding),
                                     kPageTextOptions);
    }
    for (const auto& child : block.children) {
        drawBlock(child, context, rect);
    }
}

// Pre-order walk, so paragraphs come out in document order.
void collectParagraphs(const WebPageBlock& block, std::vector<const WebPageBlock*>& paragraphs) {
    if (block.text) {
        paragraphs.push_back(&block);
    }
    for (const auto& child : block.children) {
        collectParagraphs(child, paragraphs);
    }
}

}  // namespace

void WebPage::layout(CGFloat width) {
    layoutWidth_ = width;
    contentHeight_ = layoutBlock(root_, 0, 0, width);
}

std::vector<const WebPageBlock*> WebPage::paragraphs() const {
    std::vector<const WebPageBlock*> found;
    collectParagraphs(root_, found);
    return found;
}

std::vector<WebPageLink> WebPage::links() const {
    std::vector<WebPageLink> found;
    for (const auto* paragraph : paragraphs()) {
        found.insert(found.end(), paragraph->links.begin(), paragraph->links.end());
    }
    return found;
}

std::string WebPage::text() const {
    std::string text;
    for (const auto* paragraph : paragraphs()) {
        // Paragraphs are joined by a newline, with none before the first.
        text += (text.empty() ? "" : "\n") + paragraph->text->string();
    }
    return text;
}

// The first paragraph that has links and contains the point decides the result. The point is made
// relative to its text frame, and the hit character's index is compared with each link's byte
// range.
std::optional<WebPageLink> WebPage::linkAtPoint(CGPoint point) const {
    for (const auto* paragraph : paragraphs()) {
        const CGRect textFrame = UIEdgeInsetsInsetRect(paragraph->frame, paragraph->padding);
        if (paragraph->links.empty() || !CGRectContainsPoint(textFrame, point)) {
            continue;
        }
        const auto index = TextLayoutEngine::current().characterIndexAtPoint(
            *paragraph->text, {std::max<CGFloat>(textFrame.size.width, 1), 0}, kPageTextOptions,
            {point.x - textFrame.origin.x, point.y - textFrame.origin.y});
        if (!index) {
            return std::nullopt;
        }
        for (const auto& link : paragraph->links) {
            if (*index >= link.range.location && *index < NSMaxRange(link.range)) {
                return link;
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<CGPoint> WebPage::pointOfLinkWithText(const std::string& text) const {
    for (const auto* paragraph : paragraphs()) {
        for (const auto& link : paragraph->links) {
            // Takes the first link in document order whose trimmed text matches exactly.
            if (link.text != text) {
                continue;
            }
            const CGRect textFrame = UIEdgeInsetsInsetRect(paragraph->frame, paragraph->padding);
            // The link's range may start with a space before its first shown character.
            const std::size_t first =
                paragraph->text->string().find_first_not_of(' ', link.range.location);
            // Returns the centre of the link's first visible character, in page coordinates.
            const auto box = TextLayoutEngine::current().characterRect(
                *paragraph->text, {std::max<CGFloat>(textFrame.size.width, 1), 0}, kPageTextOptions,
                first);
            if (!box) {
                return std::nullopt;
            }
            return CGPoint{textFrame.origin.x + CGRectGetMidX(*box),
                           textFrame.origin.y + CGRectGetMidY(*box)};
        }
    }
    return std::nullopt;
}

std::string WebPage::textInRect(const CGRect& rect) const {
    std::string text;
    for (const auto* paragraph : paragraphs()) {
        // Only vertical overlap is checked, so a paragraph partly inside the rect is included
        // whole.
        if (meets(paragraph->frame, rect)) {
            text += (text.empty() ? "" : "\n") + paragraph->text->string();
        }
    }
    return text;
}

void WebPage::draw(CGContext& context, const CGRect& rect) const {
    drawBlock(root_, context, rect);
}
