/*
 * Parses a style sheet into rules and finds the rules that apply to an element. parse strips
 * comments, then walks the text one block at a time. At-rules are skipped. Each selector in a
 * comma group becomes its own Rule carrying a copy of the block's declarations, and selectors
 * outside the subset are dropped. Each rule's order is its index, and append continues that
 * numbering. matching tests every rule against an element path and returns their declarations
 * weakest first, so a caller applying them in turn ends with the strongest.
 */
#include "platform/ui/CSSStyleSheet.h"

#include "platform/ui/CSSValue.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

// Returns the text without leading and trailing CSS white space; empty or all-blank text gives "".
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n\f");
    if (first == std::string_view::npos) {
        return "";
    }
    const auto last = text.find_last_not_of(" \t\r\n\f");
    return std::string(text.substr(first, last - first + 1));
}

// Copies everything outside comment markers; a comment with no closing marker swallows the rest of
// the text.
std::string withoutComments(const std::string& text) {
    std::string result;
    std::size_t position = 0;
    while (position < text.size()) {
        const auto start = text.find("/*", position);
        if (start == std::string::npos) {
            result.append(text, position);
            break;
        }
        result.append(text, position, start - position);
        const auto end = text.find("*/", start + 2);
        position = end == std::string::npos ? text.size() : end + 2;
    }
    return result;
}

// The index just past the block that opens at `open` (a '{'), nested blocks included.
std::size_t pastBlock(const std::string& text, std::size_t open) {
    // Counts braces from the opening one: for "a{b{}c}d" with open at 1 it returns 7, just past
    // the outer '}'. An unclosed block runs to the end of the text.
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') {
            ++depth;
        } else if (text[i] == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

// Letters, digits, '-' and '_' make up tag, class and id names; any other character ends a name.
bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

}  // namespace

// An empty tag or id matches any element; every class of the compound must be among the element's,
// so ".a.b" needs both, while extra classes on the element don't matter.
bool CSSStyleSheet::Compound::matches(const CSSElement& element) const {
    if (!tag.empty() && tag != element.tag) {
        return false;
    }
    if (!id.empty() && id != element.id) {
        return false;
    }
    return std::all_of(classes.begin(), classes.end(), [&element](const std::string& name) {
        return std::find(element.classes.begin(), element.classes.end(), name) !=
               element.classes.end();
    });
}

// Splits on ';' and then at the first ':', so "color: Red ; margin" yields color → "Red" and skips
// "margin". Property names are lower-cased, values keep their case, and a later declaration of a
// property replaces an earlier one.
CSSDeclarations CSSStyleSheet::parseDeclarations(const std::string& text) {
    CSSDeclarations declarations;
    std::stringstream stream(text);
    std::string declaration;
    while (std::getline(stream, declaration, ';')) {
        const auto colon = declaration.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string property = CSSValue::keyword(declaration.substr(0, colon));
        std::string value = trimmed(std::string_view(declaration).substr(colon + 1));
        // The lower-cased copy is searched so that "!important" is found in any case; value is
        // already trimmed, so the position found in the copy is the same position in value.
        if (const auto important = CSSValue::keyword(value).rfind("!important");
            important != std::string::npos) {
            value = trimmed(std::string_view(value).substr(0, important));
        }
        if (!property.empty() && !value.empty()) {
            declarations[property] = value;
        }
    }
    return declarations;
}

bool CSSStyleSheet::_parseSelector(const std::string& text, Rule& rule) {
    // Any of these characters means a combinator, attribute, pseudo-class or universal selector,
    // so the whole selector is rejected.
    if (text.empty() || text.find_first_of(">+~[:*()") != std::string::npos) {
        return false;
    }
    std::stringstream words(text);
    std::string word;
    int ids = 0, classes = 0, tags = 0;
    // Each white-space-separated word is one compound, ancestors first. A leading name is the tag,
    // lower-cased; each following "." or "#" with a name adds a class or sets the id. A bare "."
    // or any other character rejects the selector.
    while (words >> word) {
        Compound compound;
        std::size_t i = 0;
        while (i < word.size() && isNameCharacter(word[i])) {
            compound.tag += static_cast<char>(std::tolower(static_cast<unsigned char>(word[i++])));
        }
        while (i < word.size()) {
            const char kind = word[i++];
            std::string name;
            while (i < word.size() && isNameCharacter(word[i])) {
                name += word[i++];
            }
            if (name.empty() || (kind != '.' && kind != '#')) {
                return false;
            }
            if (kind == '.') {
                compound.classes.push_back(name);
            } else {
                compound.id = name;
            }
        }
        ids += compound.id.empty() ? 0 : 1;
        classes += static_cast<int>(compound.classes.size());
        tags += compound.tag.empty() ? 0 : 1;
        rule.selector.push_back(std::move(compound));
    }
    // Tuples compare id counts first, then classes, then tags: "#faq h2" gives (1, 0, 1) and beats
    // "p.note" with (0, 1, 1).
    rule.specificity = {ids, classes, tags};
    return !rule.selector.empty();
}

CSSStyleSheet CSSStyleSheet::parse(const std::string& source) {
    CSSStyleSheet sheet;
    const std::string text = withoutComments(source);
    std::size_t position = 0;
    while (position < text.size()) {
        const auto start = text.find_first_not_of(" \t\r\n\f", position);
        if (start == std::string::npos) {
            break;
        }
        const auto open = text.find('{', start);
        if (text[start] == '@') {
            // At-rules end at their ';' or with their block, whichever comes first.
            const auto semicolon = text.find(';', start);
            position =
                semicolon != std::string::npos && (open == std::string::npos || semicolon < open)
                    ? semicolon + 1
                    : (open == std::string::npos ? text.size() : pastBlock(text, open));
            continue;
        }
        // A selector with no block after it ends parsing; the trailing text is ignored.
        if (open == std::string::npos) {
            break;
        }
        const auto close = pastBlock(text, open);
        // The declarations are parsed once, from between the braces, and copied into every rule of
        // the comma group.
        const CSSDeclarations declarations =
            parseDeclarations(text.substr(open + 1, close - open - 2));
        std::stringstream selectors(text.substr(start, open - start));
        std::string selector;
        while (std::getline(selectors, selector, ',')) {
            Rule rule;
            if (_parseSelector(trimmed(selector), rule)) {
                rule.declarations = declarations;
                sheet.rules_.push_back(std::move(rule));
            }
        }
        position = close;
    }
    // Numbering happens after all rules are collected, so rules dropped for bad selectors leave no
    // gaps.
    for (std::size_t i = 0; i < sheet.rules_.size(); ++i) {
        sheet.rules_[i].order = i;
    }
    return sheet;
}

void CSSStyleSheet::append(const CSSStyleSheet& other) {
    // Each copied rule takes the next index after this sheet's, so order stays unique across the
    // joined sheet.
    for (Rule rule : other.rules_) {
        rule.order = rules_.size();
        rules_.push_back(std::move(rule));
    }
}

// An empty path matches nothing; the last compound must match the element itself.
bool CSSStyleSheet::_matches(const Rule& rule, const std::vector<CSSElement>& path) {
    if (path.empty() || !rule.selector.back().matches(path.back())) {
        return false;
    }
    // The other compounds match ancestors, nearest first, in order.
    auto ancestor = path.rbegin() + 1;
    // Each compound takes the nearest matching ancestor not yet used, searching outward. For
    // example, "#faq h2" on [div#faq, section, h2] passes section and takes div#faq. Taking the
    // nearest leaves the most ancestors for compounds further left.
    for (auto compound = rule.selector.rbegin() + 1; compound != rule.selector.rend(); ++compound) {
        while (ancestor != path.rend() && !compound->matches(*ancestor)) {
            ++ancestor;
        }
        if (ancestor == path.rend()) {
            return false;
        }
        ++ancestor;
    }
    return true;
}

std::vector<const CSSDeclarations*> CSSStyleSheet::matching(
    const std::vector<CSSElement>& path) const {
    std::vector<const Rule*> matched;
    for (const auto& rule : rules_) {
        if (_matches(rule, path)) {
            matched.push_back(&rule);
        }
    }
    // Rules sort by specificity, then by order. Order is unique within a sheet, so no two rules
    // stay tied.
    std::stable_sort(matched.begin(), matched.end(), [](const Rule* a, const Rule* b) {
        return std::tie(a->specificity, a->order) < std::tie(b->specificity, b->order);
    });
    std::vector<const CSSDeclarations*> declarations;
    for (const auto* rule : matched) {
        declarations.push_back(&rule->declarations);
    }
    return declarations;
}
