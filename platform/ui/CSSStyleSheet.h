#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

// The part of an element a selector looks at.
struct CSSElement {
    std::string tag;  // lower case
    std::string id;
    std::vector<std::string> classes;
};

// Property name (lower case) to value text, as written.
using CSSDeclarations = std::map<std::string, std::string>;

// A small, honest subset of CSS style sheets: rules whose selectors are type, class and id
// selectors and their descendant combinations ("dt span", "p.note", "#faq h2"), in comma-separated
// groups. Rules with any other selector (child, sibling, attribute, pseudo-class, universal),
// at-rules and comments are skipped; "!important" is read as a normal declaration.
class CSSStyleSheet {
  public:
    static CSSStyleSheet parse(const std::string& text);
    // The declarations of a style attribute.
    static CSSDeclarations parseDeclarations(const std::string& text);

    // Adds `other`'s rules after this sheet's, so they win ties.
    void append(const CSSStyleSheet& other);

    // The declarations of every rule matching the last element of `path` (its ancestors before
    // it, from the root), weakest first: by specificity, then by order.
    std::vector<const CSSDeclarations*> matching(const std::vector<CSSElement>& path) const;

  private:
    struct Compound {
        std::string tag;  // empty: any
        std::string id;
        std::vector<std::string> classes;
        bool matches(const CSSElement& element) const;
    };
    struct Rule {
        std::vector<Compound> selector;  // ancestors first
        std::tuple<int, int, int> specificity;
        std::size_t order = 0;
        CSSDeclarations declarations;
    };

    static bool _parseSelector(const std::string& text, Rule& rule);
    static bool _matches(const Rule& rule, const std::vector<CSSElement>& path);

    std::vector<Rule> rules_;
};
