/*
 * Parses predicate formats into a flat list of attribute comparisons and tests managed objects
 * against them in memory. FormatReader walks the format from left to right and skips spaces before
 * each token. At the first token that does not fit, it throws std::invalid_argument with the
 * offset it reached. predicateWithFormat calls the reader in a fixed order for each clause: key,
 * operator, placeholder, with a conjunction read between clauses. Combined predicates are just
 * longer lists of comparisons, all of which must hold.
 */
#include "platform/store/NSPredicate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "platform/store/NSManagedObject.h"

namespace {

// Longer spellings first, so that "<=" is not read as "<".
constexpr std::array<std::pair<std::string_view, NSPredicateOperatorType>, 10> operatorSpellings{{
    {"==", NSPredicateOperatorType::equalTo},
    {"!=", NSPredicateOperatorType::notEqualTo},
    {"<>", NSPredicateOperatorType::notEqualTo},
    {"<=", NSPredicateOperatorType::lessThanOrEqualTo},
    {"=<", NSPredicateOperatorType::lessThanOrEqualTo},
    {">=", NSPredicateOperatorType::greaterThanOrEqualTo},
    {"=>", NSPredicateOperatorType::greaterThanOrEqualTo},
    {"=", NSPredicateOperatorType::equalTo},
    {"<", NSPredicateOperatorType::lessThan},
    {">", NSPredicateOperatorType::greaterThan},
}};

class FormatReader {
  public:
    explicit FormatReader(std::string_view format) : format_(format) {}

    bool atEnd() {
        skipSpaces();
        return position_ == format_.size();
    }

    // Reads a run of letters, digits and underscores and stops at anything else. "a.b" therefore
    // reads "a" and then fails at the operator. An empty run throws.
    std::string key() {
        skipSpaces();
        const std::size_t start = position_;
        while (position_ < format_.size() && isKeyCharacter(format_[position_])) {
            ++position_;
        }
        if (start == position_) {
            fail("an attribute name");
        }
        return std::string(format_.substr(start, position_ - start));
    }

    NSPredicateOperatorType operatorType() {
        skipSpaces();
        // Tries the spellings in table order and takes the first prefix that matches, so "a <= %@"
        // reads as lessThanOrEqualTo rather than lessThan.
        for (const auto& [spelling, type] : operatorSpellings) {
            if (format_.substr(position_).starts_with(spelling)) {
                position_ += spelling.size();
                return type;
            }
        }
        fail("a comparison operator");
    }

    void placeholder() { expect("%@", "%@"); }

    // Accepts "&&", or a word that is AND in any case, such as "and" or "And". Because key() reads
    // the whole word, "ANDx" reads as four characters and fails, so AND must be followed by a
    // character that cannot be part of a key.
    void conjunction() {
        skipSpaces();
        if (format_.substr(position_).starts_with("&&")) {
            position_ += 2;
            return;
        }
        const std::string key = this->key();
        // Only the format's character is uppercased; it is then compared with the capital letter
        // of the literal.
        if (key.size() != 3 || !std::equal(key.begin(), key.end(), "AND", [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == b;
            })) {
            fail("AND");
        }
    }

    // The offset reported is position_, the point where the reader stopped.
    [[noreturn]] void fail(const std::string& expected) const {
        throw std::invalid_argument("Predicate format \"" + std::string(format_) + "\": expected " +
                                    expected + " at offset " + std::to_string(position_));
    }

  private:
    std::string_view format_;
    std::size_t position_ = 0;

    static bool isKeyCharacter(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    }

    void skipSpaces() {
        while (position_ < format_.size() &&
               std::isspace(static_cast<unsigned char>(format_[position_]))) {
            ++position_;
        }
    }

    void expect(std::string_view token, const std::string& description) {
        skipSpaces();
        if (!format_.substr(position_).starts_with(token)) {
            fail(description);
        }
        position_ += token.size();
    }
};

}  // namespace

NSPredicate NSPredicate::predicateWithFormat(std::string_view format,
                                             std::vector<StoreValue> arguments) {
    FormatReader reader(format);
    NSPredicate predicate;
    // A do-while loop, so an empty or all-space format still tries to read a key and throws for a
    // missing attribute name. Example: "showId == %@ AND lastUpdated < %@" with two arguments
    // yields two comparisons, taking arguments 0 and 1.
    do {
        if (!predicate.comparisons_.empty()) {
            reader.conjunction();
        }
        Comparison comparison;
        comparison.key = reader.key();
        comparison.operatorType = reader.operatorType();
        reader.placeholder();
        // Checked before indexing, so a format with more %@ than arguments throws instead of
        // reading past the vector.
        if (predicate.comparisons_.size() == arguments.size()) {
            reader.fail("no more %@ than arguments");
        }
        comparison.value = std::move(arguments[predicate.comparisons_.size()]);
        predicate.comparisons_.push_back(std::move(comparison));
    } while (!reader.atEnd());
    // Catches the opposite case, where there are fewer clauses than arguments.
    if (predicate.comparisons_.size() != arguments.size()) {
        reader.fail("one %@ for each of the " + std::to_string(arguments.size()) + " arguments");
    }
    return predicate;
}

NSPredicate NSPredicate::predicateWithComparison(std::string key,
                                                 NSPredicateOperatorType operatorType,
                                                 StoreValue value) {
    NSPredicate predicate;
    predicate.comparisons_.push_back({std::move(key), operatorType, std::move(value)});
    return predicate;
}

// Concatenates the comparison lists, so nested combinations flatten into one AND list. With no
// predicates the result has no comparisons, and evaluateWithObject then holds for every object.
NSPredicate NSPredicate::andPredicateWithSubpredicates(const std::vector<NSPredicate>& predicates) {
    NSPredicate combined;
    for (const NSPredicate& predicate : predicates) {
        combined.comparisons_.insert(combined.comparisons_.end(), predicate.comparisons_.begin(),
                                     predicate.comparisons_.end());
    }
    return combined;
}

bool NSPredicate::evaluateWithObject(const NSManagedObject& object) const {
    return std::all_of(comparisons_.begin(), comparisons_.end(), [&](const Comparison& comparison) {
        return holds(comparison, object.valueForKey(comparison.key));
    });
}

bool NSPredicate::holds(const Comparison& comparison, const StoreValue& value) {
    // compare is called once, and the sign of its result decides every case. Equality and
    // inequality use that result even when a side is nil.
    const int order = StoreValue::compare(value, comparison.value);
    switch (comparison.operatorType) {
        case NSPredicateOperatorType::equalTo:
            return order == 0;
        case NSPredicateOperatorType::notEqualTo:
            return order != 0;
        default:
            break;
    }
    // For ordering operators, nil on either side makes the comparison false. For example,
    // "lastUpdated < %@" never matches an object whose lastUpdated is nil.
    if (value.isNull() || comparison.value.isNull()) {
        return false;
    }
    switch (comparison.operatorType) {
        case NSPredicateOperatorType::lessThan:
            return order < 0;
        case NSPredicateOperatorType::lessThanOrEqualTo:
            return order <= 0;
        case NSPredicateOperatorType::greaterThan:
            return order > 0;
        case NSPredicateOperatorType::greaterThanOrEqualTo:
            return order >= 0;
        default:
            return false;
    }
}
