#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/StoreValue.h"

class NSManagedObject;

enum class NSPredicateOperatorType {
    equalTo,
    notEqualTo,
    lessThan,
    lessThanOrEqualTo,
    greaterThan,
    greaterThanOrEqualTo,
};

// A condition on the attributes of an object: comparisons of an attribute with a value, all of
// which must hold. Values are kept apart from the condition's text and reach SQL only as bound
// parameters. "=" with nil finds nil; an ordering comparison with nil on either side is false.
class NSPredicate {
  public:
    struct Comparison {
        std::string key;
        NSPredicateOperatorType operatorType = NSPredicateOperatorType::equalTo;
        StoreValue value;
    };

    // Clauses "<attribute> <operator> %@" joined by AND (or &&); each %@ takes the next argument.
    // Operators: = == != <> < <= =< > >= =>. A format that does not read so, or whose number of
    // %@ differs from the number of arguments, is a programming error: std::invalid_argument.
    static NSPredicate predicateWithFormat(std::string_view format,
                                           std::vector<StoreValue> arguments);
    static NSPredicate predicateWithComparison(std::string key,
                                               NSPredicateOperatorType operatorType,
                                               StoreValue value);
    static NSPredicate andPredicateWithSubpredicates(const std::vector<NSPredicate>& predicates);

    const std::vector<Comparison>& comparisons() const { return comparisons_; }

    // Every key must be an attribute of the object's entity (NSManagedObject::valueForKey).
    bool evaluateWithObject(const NSManagedObject& object) const;

    // Whether `value` satisfies `comparison` (whose value is the right-hand side).
    static bool holds(const Comparison& comparison, const StoreValue& value);

  private:
    std::vector<Comparison> comparisons_;
};
