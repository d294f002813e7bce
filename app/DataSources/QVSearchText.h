#pragma once

#include <optional>
#include <string>

// The text matching of search: names and queries are lower-cased (full Unicode mapping, no
// locale), composed (NFC) and stripped of everything but letters, combining marks, decimal
// digits and white space. Letters without case (Han, kana, Arabic, Hebrew, Thai…) and marks are
// kept, so names and queries in those scripts match, and a decomposed accent matches a
// precomposed one. A query matches a name where it begins a word of the name; in scripts written
// without spaces between words (Han, kana, Thai, Lao, Khmer, Myanmar) any character may begin
// one.
class QVSearchText {
  public:
    // Lower-cased, composed, and only letters, marks, digits and white space.
    static std::string normalise(const std::string& text);
    // Empty, or only white space and newlines.
    static bool isBlank(const std::string& text);
    // The length in UTF-16 units, as the platform's strings count it.
    static std::size_t utf16Length(const std::string& text);

    // The query of a typed string: none when it is shorter than two UTF-16 units or blank once
    // normalised.
    static std::optional<QVSearchText> queryFromString(const std::string& searchString);

    // Whether the query begins a word somewhere in `normalisedName` (normalised by normalise).
    bool matches(const std::string& normalisedName) const;

    const std::string& query() const { return query_; }

  private:
    explicit QVSearchText(std::string query);

    std::string query_;
    bool startsWithSpace_ = false;
    bool mayStartMidWord_ = false;
};
