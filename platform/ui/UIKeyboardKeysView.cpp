/*
 * Lays out and draws the on-screen keyboard's keys, and turns taps on them into edits of a text
 * input. Each query (keys, keyAt, drawRect) rebuilds the layout from the current bounds through
 * _layout, which first takes the suggestion bar off the top and then picks one of three builders:
 * a phone pad of digits, a phone typewriter of four rows, or a pad typewriter of five rows. The
 * state the parts share is shifted_ and otherPage_. press flips them, and layout and drawing read
 * them, so a page switch changes the very next layout, and shift capitalises both the titles drawn
 * and the next character typed. keyTapped maps a tap to a key with keyAt and hands it to press.
 */
#include "platform/ui/UIKeyboardKeysView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/CGContext.h"
#include "platform/ui/CGPath.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIKeyboard.h"

namespace {

using Key = UIKeyboardKeysView::Key;
using KeyKind = UIKeyboardKeysView::KeyKind;

// The phone's letter page, top row first; _typewriter sets the third row between shift and delete,
// and the pad reuses the first two rows as they are.
const std::vector<std::string> kLetterRows[] = {{"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"},
                                                {"a", "s", "d", "f", "g", "h", "j", "k", "l"},
                                                {"z", "x", "c", "v", "b", "n", "m"}};
// The phone's other page. On the pad, the first row becomes the row of digits over both pages and
// the second row becomes the first sign row.
const std::vector<std::string> kSignRows[] = {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
                                              {"-", "/", ":", ";", "(", ")", "£", "&", "@", "\""},
                                              {".", ",", "?", "!", "'"}};
// A pad's rows under its row of digits.
const std::vector<std::string> kPadLetterRows[] = {
    kLetterRows[0], kLetterRows[1], {"z", "x", "c", "v", "b", "n", "m", ",", "."}};
// The pad's sign rows hold 10, 9 and 9 keys, the same counts as kPadLetterRows, so both pages fill
// their rows with the same shares.
const std::vector<std::string> kPadSignRows[] = {kSignRows[1],
                                                 {".", ",", "?", "!", "'", "#", "%", "*", "+"},
                                                 {"_", "=", "[", "]", "{", "}", "<", ">", "~"}};

// A key's share of its row's pitch; the rest is the gap above and below it.
constexpr CGFloat kKeyHeightShare = 0.78;

// The grey of function keys, also used for the suggestion bar's hairlines.
std::shared_ptr<UIColor> functionKeyColor() {
    return UIColor::colorWithRed(0.67, 0.70, 0.74, 1);
}

// Shift, delete, return, the page key and dismiss are function keys and are drawn grey; characters
// and the space bar are drawn white.
bool isFunctionKey(KeyKind kind) {
    return kind != KeyKind::Character && kind != KeyKind::Space;
}

// Each byte goes through unsigned char so that bytes above 127 reach std::toupper as values it
// accepts.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// `titles` side by side, `width` each and `gap` apart, centred in `row`.
void addRow(std::vector<Key>& keys, const std::vector<std::string>& titles, const CGRect& row,
            CGFloat width, CGFloat gap) {
    const auto count = static_cast<CGFloat>(titles.size());
    // The block of keys is centred in the row. Example: a row 320 wide with 7 keys of 28 and gaps
    // of 6 needs 7*28 + 6*6 = 232, so the first key starts 44 in.
    CGFloat x = row.origin.x + (row.size.width - count * width - (count - 1) * gap) / 2;
    for (const auto& title : titles) {
        keys.push_back(
            {KeyKind::Character, title, CGRectMake(x, row.origin.y, width, row.size.height)});
        x += width + gap;
    }
}

// A key of a pad's row and its share of the row's width; an untitled character leaves its place
// empty.
struct RowKey {
    KeyKind kind;
    std::string title;
    // A share of 1 is the default, so a brace initialiser with only a kind and a title makes a key
    // one unit wide.
    CGFloat share = 1;
};

// An untitled character: addFilledRow gives it a place of `share` units but makes no key there, so
// the neighbouring keys shift over.
RowKey gapOf(CGFloat share) {
    return {KeyKind::Character, "", share};
}

std::vector<RowKey> characterKeys(const std::vector<std::string>& titles) {
    std::vector<RowKey> keys;
    for (const auto& title : titles) {
        keys.push_back({KeyKind::Character, title});
    }
    return keys;
}

// `row` filling `rect`, `gap` apart with half a gap at either end.
void addFilledRow(std::vector<Key>& keys, const std::vector<RowKey>& row, const CGRect& rect,
                  CGFloat gap) {
    // The total of shares sets the size of one unit once gaps are taken out. Each key costs one
    // gap: half at each end and a full gap between keys.
    CGFloat shares = 0;
    for (const auto& key : row) {
        shares += key.share;
    }
    // Example: a pad digit row 1024 wide with gap 11 has 10 digits plus a delete of 1.5, so 11
    // keys and 11.5 shares; the unit is (1024 - 121) / 11.5, about 78.5.
    const CGFloat unit = (rect.size.width - gap * static_cast<CGFloat>(row.size())) / shares;
    CGFloat x = rect.origin.x + gap / 2;
    for (const auto& key : row) {
        const CGFloat width = unit * key.share;
        // Empty places push no key, but x still advances past them below, so they keep their
        // width.
        if (key.kind != KeyKind::Character || !key.title.empty()) {
            keys.push_back(
                {key.kind, key.title, CGRectMake(x, rect.origin.y, width, rect.size.height)});
        }
        x += width + gap;
    }
}

// How far a point lies outside a rectangle (0 inside it).
CGFloat distance(const CGRect& rect, CGPoint point) {
    // The term that is positive is the side the point lies beyond; the max with 0 makes each axis
    // 0 inside. Example: for a rect spanning x 10 to 50 and a point at x 60, dx = max(-50, 0, 10)
    // = 10.
    const CGFloat dx =
        std::max({rect.origin.x - point.x, CGFloat(0), point.x - CGRectGetMaxX(rect)});
    const CGFloat dy =
        std::max({rect.origin.y - point.y, CGFloat(0), point.y - CGRectGetMaxY(rect)});
    return std::hypot(dx, dy);
}

// Measures the title as one clipped line at the key's width, caps that height at the key's height,
// and draws it in a band centred vertically. The paragraph's centre alignment centres it across.
void drawCentred(CGContext& context, const std::string& title, const CGRect& rect,
                 CGFloat fontSize) {
    NSTextAttributes attributes;
    attributes.font = UIFont::systemFontOfSize(fontSize);
    attributes.foregroundColor = UIColor::blackColor();
    NSParagraphStyle paragraph;
    paragraph.alignment = NSTextAlignment::Center;
    attributes.paragraphStyle = paragraph;
    const NSAttributedString text(title, attributes);
    const TextLayoutOptions options{1, NSLineBreakMode::ByClipping};
    const CGFloat height = std::min(
        TextLayoutEngine::current().sizeThatFits(text, {rect.size.width, 0}, options).height,
        rect.size.height);
    context.drawAttributedString(
        text, CGRectMake(rect.origin.x, CGRectGetMidY(rect) - height / 2, rect.size.width, height),
        options);
}

}  // namespace

// Also used by UIKeyboardWindow for its band, so the spaces between keys match the board.
std::shared_ptr<UIColor> UIKeyboardKeysView::boardColor() {
    return UIColor::colorWithRed(0.82, 0.83, 0.85, 1);
}

// pad_ is fixed here from the device idiom; later changes of idiom are not followed. traits_ keeps
// its own copy of the traits.
UIKeyboardKeysView::UIKeyboardKeysView(const UITextInputTraits& traits)
    : traits_(traits), pad_(DeviceProfile::current().idiom == UIUserInterfaceIdiom::Pad) {
    setBackgroundColor(boardColor());
    // A pad has no pad of digits: a digit field opens on the page of digits and signs.
    otherPage_ = pad_ && _isDigitPad();
}

// The three keyboard types that get a pad of digits on a phone.
bool UIKeyboardKeysView::_isDigitPad() const {
    return traits_.keyboardType == UIKeyboardType::NumberPad ||
           traits_.keyboardType == UIKeyboardType::PhonePad ||
           traits_.keyboardType == UIKeyboardType::DecimalPad;
}

// The bounds less the suggestion bar at the top. The height is floored at 0, so a view shorter
// than the bar yields an empty area rather than a negative one.
CGRect UIKeyboardKeysView::_keysArea() const {
    CGRect area = bounds();
    if (_showsSuggestions()) {
        const CGFloat bar = UIKeyboard::suggestionBarHeight(DeviceProfile::current());
        area.origin.y += bar;
        area.size.height = std::max<CGFloat>(0, area.size.height - bar);
    }
    return area;
}

// Builds a fresh layout on each call, so the result follows the current bounds, page and traits.
std::vector<Key> UIKeyboardKeysView::keys() const {
    return _layout().keys;
}

// A pad always gets the typewriter (its digit types start on the other page, set in the
// constructor); a phone gets the pad of digits only for digit types.
UIKeyboardKeysView::Layout UIKeyboardKeysView::_layout() const {
    const CGRect area = _keysArea();
    if (pad_) {
        return _padTypewriter(area);
    }
    return _isDigitPad() ? _digitPad(area) : _typewriter(area);
}

UIKeyboardKeysView::Layout UIKeyboardKeysView::_digitPad(const CGRect& area) const {
    // Three columns of four rows, a hairline apart, filling the keyboard.
    constexpr CGFloat gap = 1;
    // Three columns share the width less the two gaps between them. Example: 375 wide gives (375 -
    // 2) / 3, about 124.3 each.
    const CGFloat width = (area.size.width - 2 * gap) / 3;
    // Four gaps are taken out because each row has a gap above it: y starts one gap down. Example:
    // 216 high gives (216 - 4) / 4 = 53.
    const CGFloat height = (area.size.height - 4 * gap) / 4;
    // Places 9 and 11 of the bottom row are blank here; 11 is filled by delete below, and 9 stays
    // without a key.
    const std::string titles[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", ""};
    std::vector<Key> keys;
    // Index % 3 is the column and index / 3 the row. Example: index 10 ("0") lands in column 1 of
    // row 3.
    for (int index = 0; index < 12; ++index) {
        const CGRect frame =
            CGRectMake(area.origin.x + (index % 3) * (width + gap),
                       area.origin.y + gap + (index / 3) * (height + gap), width, height);
        // The last place is delete whatever its entry in `titles` says.
        if (index == 11) {
            keys.push_back({KeyKind::Delete, "⌫", frame});
        } else if (!titles[index].empty()) {
            keys.push_back({KeyKind::Character, titles[index], frame});
        }
    }
    // A gutter of one gap, so a tap in the blank bottom-left place, further than 1 from any key,
    // presses nothing.
    return {keys, gap};
}

UIKeyboardKeysView::Layout UIKeyboardKeysView::_typewriter(const CGRect& area) const {
    const auto& rows = otherPage_ ? kSignRows : kLetterRows;
    // Four rows share the height. Example: 375 by 216 gives a pitch of 54, a key height of
    // round(42.12) = 42, a gap of round(7.125) = 7 and a unit of (375 - 70) / 10 = 30.5.
    const CGFloat pitch = area.size.height / 4;
    const CGFloat height = std::round(pitch * kKeyHeightShare);
    const CGFloat gap = std::round(area.size.width * 0.019);
    // Ten keys and ten gaps fill the width, sized for the ten-key top row; shorter rows are
    // centred by addRow.
    const CGFloat unit = (area.size.width - 10 * gap) / 10;
    // Each row's keys are centred vertically in their band of the pitch. Example: (54 - 42) / 2 =
    // 6 below the band's top.
    const auto rowRect = [&](int row) {
        return CGRectMake(area.origin.x, area.origin.y + row * pitch + (pitch - height) / 2,
                          area.size.width, height);
    };
    std::vector<Key> keys;
    addRow(keys, rows[0], rowRect(0), unit, gap);
    addRow(keys, rows[1], rowRect(1), unit, gap);

    // Shift and delete at the ends of the third row, the rest centred between them.
    const CGRect third = rowRect(2);
    // Shift and delete are 1.35 units wide. Example: round(30.5 * 1.35) = 41.
    const CGFloat side = std::round(unit * 1.35);
    // The gap beside shift and delete. Example: letters get max(7, 37.5 * 0.2) = 7.5; the other
    // page gets 37.5 * 0.5 = 18.75, pulling its five wider keys in.
    const CGFloat sideGap = std::max(gap, (unit + gap) * (otherPage_ ? 0.5 : 0.2));
    // The other page draws no shift, but its place is still left out of the middle part, so the
    // signs stay centred.
    if (!otherPage_) {
        keys.push_back(
            {KeyKind::Shift, "⇧",
             CGRectMake(third.origin.x + gap / 2, third.origin.y, side, third.size.height)});
    }
    addRow(keys, rows[2],
           CGRectMake(third.origin.x + side + sideGap, third.origin.y,
                      third.size.width - 2 * (side + sideGap), third.size.height),
           otherPage_ ? std::round(unit * 1.4) : unit, gap);
    // Delete sits at the row's right end, half a gap in from the edge, on both pages.
    keys.push_back({KeyKind::Delete, "⌫",
                    CGRectMake(CGRectGetMaxX(third) - gap / 2 - side, third.origin.y, side,
                               third.size.height)});

    // The other page's key, the space bar and return; an e-mail address keeps "@" and "."
    // beside the space bar.
    const CGRect fourth = rowRect(3);
    // Example: round(30.5 * 2.5) = 76 for the page key and for return.
    const CGFloat wide = std::round(unit * 2.5);
    CGFloat left = fourth.origin.x + gap / 2;
    CGFloat right = CGRectGetMaxX(fourth) - gap / 2;
    // The page key and return take the two ends, and `left` and `right` close in after each key,
    // so the space bar takes whatever stays between them. Example: 3.5 + 76 + 7 = 86.5 to 371.5 -
    // 83 = 288.5, a bar 202 wide.
    keys.push_back({KeyKind::OtherPage, otherPage_ ? "ABC" : "123",
                    CGRectMake(left, fourth.origin.y, wide, fourth.size.height)});
    left += wide + gap;
    keys.push_back({KeyKind::Return, _returnTitle(),
                    CGRectMake(right - wide, fourth.origin.y, wide, fourth.size.height)});
    right -= wide + gap;
    if (traits_.keyboardType == UIKeyboardType::EmailAddress) {
        keys.push_back(
            {KeyKind::Character, "@", CGRectMake(left, fourth.origin.y, unit, fourth.size.height)});
        left += unit + gap;
        keys.push_back({KeyKind::Character, ".",
                        CGRectMake(right - unit, fourth.origin.y, unit, fourth.size.height)});
        right -= unit + gap;
    }
    keys.push_back({KeyKind::Space, "space",
                    CGRectMake(left, fourth.origin.y, right - left, fourth.size.height)});
    // The gutter is the larger of the gap across and the gap between rows. Example: max(7, 54 -
    // 42) = 12, so a tap anywhere in a gap reaches a key.
    return {keys, std::max(gap, pitch - height)};
}

UIKeyboardKeysView::Layout UIKeyboardKeysView::_padTypewriter(const CGRect& area) const {
    const auto& rows = otherPage_ ? kPadSignRows : kPadLetterRows;
    // Five rows: the digits, then four rows like the phone's. The gap is 1.1% of the width.
    const CGFloat pitch = area.size.height / 5;
    const CGFloat height = std::round(pitch * kKeyHeightShare);
    const CGFloat gap = std::round(area.size.width * 0.011);
    const auto rowRect = [&](int row) {
        return CGRectMake(area.origin.x, area.origin.y + row * pitch + (pitch - height) / 2,
                          area.size.width, height);
    };
    std::vector<Key> keys;

    // The row of digits is the same on both pages, with a delete of 1.5 shares at its end.
    auto digits = characterKeys(kSignRows[0]);
    digits.push_back({KeyKind::Delete, "⌫", 1.5});
    addFilledRow(keys, digits, rowRect(0), gap);

    // Each pad row adds up to 11.5 shares. Example: 10 letters plus two empty places of 0.75 here;
    // 0.25 + 9 + 2.25 in the next row; 1.25 + 9 + 1.25 in the third.
    auto first = characterKeys(rows[0]);
    first.insert(first.begin(), gapOf(0.75));
    first.push_back(gapOf(0.75));
    addFilledRow(keys, first, rowRect(1), gap);

    auto second = characterKeys(rows[1]);
    second.insert(second.begin(), gapOf(0.25));
    second.push_back({KeyKind::Return, _returnTitle(), 2.25});
    addFilledRow(keys, second, rowRect(2), gap);

    auto third = characterKeys(rows[2]);
    // On the other page the shift places stay as empty places of the same share, so the signs sit
    // where the letters do.
    const RowKey side = otherPage_ ? gapOf(1.25) : RowKey{KeyKind::Shift, "⇧", 1.25};
    third.insert(third.begin(), side);
    third.push_back(side);
    addFilledRow(keys, third, rowRect(3), gap);

    // The other page's keys either side of the space bar, and the key that puts the keyboard
    // away; an e-mail address keeps "@" and "." beside the space bar.
    const RowKey page{KeyKind::OtherPage, otherPage_ ? "ABC" : ".?123", 1.5};
    std::vector<RowKey> last = {
        page, {KeyKind::Space, "space", 7.25}, page, {KeyKind::Dismiss, "⌨\uFE0E", 1.25}};
    if (traits_.keyboardType == UIKeyboardType::EmailAddress) {
        // The space bar gives up 2 shares for the two one-share keys. "." goes in at 2 before "@"
        // at 1, so index 2 still means just after the space bar: [page, "@", space, ".", page,
        // dismiss].
        last[1].share -= 2;
        last.insert(last.begin() + 2, {KeyKind::Character, "."});
        last.insert(last.begin() + 1, {KeyKind::Character, "@"});
    }
    addFilledRow(keys, last, rowRect(4), gap);
    return {keys, std::max(gap, pitch - height)};
}

// Return types a newline whatever its title; only the label follows the traits, and any type not
// listed is shown as "return".
std::string UIKeyboardKeysView::_returnTitle() const {
    switch (traits_.returnKeyType) {
        case UIReturnKeyType::Go:
            return "Go";
        case UIReturnKeyType::Next:
            return "Next";
        case UIReturnKeyType::Search:
            return "Search";
        case UIReturnKeyType::Send:
            return "Send";
        case UIReturnKeyType::Done:
            return "Done";
        case UIReturnKeyType::Join:
            return "Join";
        default:
            return "return";
    }
}

// Outside the keys area, which includes the suggestion bar, no key is pressed at all.
std::optional<Key> UIKeyboardKeysView::keyAt(CGPoint point) const {
    if (!CGRectContainsPoint(_keysArea(), point)) {
        return std::nullopt;
    }
    const Layout layout = _layout();
    const Key* nearest = nullptr;
    for (const auto& key : layout.keys) {
        // A key containing the point has distance 0, so it wins; on equal distances the earlier
        // key in the layout is kept.
        if (!nearest || distance(key.frame, point) < distance(nearest->frame, point)) {
            nearest = &key;
        }
    }
    // An empty layout, or a tap further than the gutter from every key, presses nothing.
    if (!nearest || distance(nearest->frame, point) > layout.gutter) {
        return std::nullopt;
    }
    return *nearest;
}

// Shift is one-shot: a character types in capitals once and then clears it. Other keys leave shift
// as it is, except the page key, which clears it.
void UIKeyboardKeysView::press(const Key& key, UIKeyInput& input) {
    switch (key.kind) {
        case KeyKind::Character:
            input.insertText(shifted_ ? upper(key.title) : key.title);
            shifted_ = false;
            break;
        case KeyKind::Shift:
            shifted_ = !shifted_;
            break;
        case KeyKind::Delete:
            input.deleteBackward();
            break;
        case KeyKind::Return:
            input.insertText("\n");
            break;
        case KeyKind::Space:
            input.insertText(" ");
            break;
        case KeyKind::OtherPage:
            // The next layout, hit test and drawing use the new page, since each of them rebuilds
            // the layout.
            otherPage_ = !otherPage_;
            shifted_ = false;
            break;
        case KeyKind::Dismiss:
            // The input resigns only when it is also a UIResponder; otherwise the dismiss key does
            // nothing.
            if (auto* responder = dynamic_cast<UIResponder*>(&input)) {
                responder->resignFirstResponder();
            }
            break;
    }
}

// The keys act on the keyboard's current input, not on one of their own; without a recognizer or
// an input the tap is dropped.
void UIKeyboardKeysView::keyTapped(UIGestureRecognizer* recognizer) {
    const auto input = UIKeyboard::shared().keyInput();
    if (!recognizer || !input) {
        return;
    }
    if (const auto key = keyAt(recognizer->locationInView(this))) {
        press(*key, *input);
    }
}

void UIKeyboardKeysView::drawRect(const CGRect& rect, CGContext& context) {
    if (_showsSuggestions()) {
        // The suggestion bar: three empty places between hairlines.
        const CGFloat bar = _keysArea().origin.y - rect.origin.y;
        for (int place = 1; place < 3; ++place) {
            context.fillRect(CGRectMake(rect.origin.x + rect.size.width * place / 3,
                                        rect.origin.y + bar * 0.25, 1, bar * 0.5),
                             *functionKeyColor());
        }
    }
    // Only a phone draws the pad of digits; a pad with a digit type draws its typewriter.
    const bool digitPad = _isDigitPad() && !pad_;
    // The font follows the keys' height. Example: 216 gives 21.6, which lies inside the clamp of
    // 16 to 28.
    const CGFloat fontSize =
        digitPad ? 26 : std::clamp<CGFloat>(_keysArea().size.height / 10, 16, 28);
    for (const auto& key : keys()) {
        const auto fill =
            isFunctionKey(key.kind) && !digitPad ? functionKeyColor() : UIColor::whiteColor();
        // On the pad of digits only the character keys get white squares, and the board shows
        // through the hairlines between them; delete draws its title straight on the board.
        if (digitPad) {
            if (key.kind == KeyKind::Character) {
                context.fillRect(key.frame, *fill);
            }
        } else {
            context.fillPath(CGPath::roundedRect(key.frame, 5), *fill, CGPathFillRule::Winding);
        }
        // Function titles longer than three bytes, such as "return", "space" or ".?123", are drawn
        // at 70% so they fit their key.
        const bool word = key.title.size() > 3 && key.kind != KeyKind::Character;
        // Characters are drawn capitalised while shift is on, matching what a press would type.
        const std::string title =
            key.kind == KeyKind::Character && shifted_ ? upper(key.title) : key.title;
        drawCentred(context, title, key.frame, word ? fontSize * 0.7 : fontSize);
    }
}
