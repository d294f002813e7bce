/*
 * Stores the indexes in a std::set, so duplicates collapse and iteration runs upward; the static
 * constructors build a set from one index or from a range.
 */
#pragma once

#include <initializer_list>
#include <set>

// An ordered set of indexes (sections of a list, here).
class NSIndexSet {
  public:
    NSIndexSet() = default;
    NSIndexSet(std::initializer_list<long> indexes) : indexes_(indexes) {}

    static NSIndexSet indexSetWithIndex(long index) { return {index}; }
    // The indexes from `location` to `location + length - 1`.
    static NSIndexSet indexSetWithIndexesInRange(long location, long length) {
        NSIndexSet set;
        // A length of zero or less yields an empty set; location 2 with length 3 gives {2,3,4}.
        for (long index = location; index < location + length; ++index) {
            set.indexes_.insert(index);
        }
        return set;
    }

    void addIndex(long index) { indexes_.insert(index); }
    bool containsIndex(long index) const { return indexes_.count(index) > 0; }
    std::size_t count() const { return indexes_.size(); }
    auto begin() const { return indexes_.begin(); }
    auto end() const { return indexes_.end(); }

  private:
    std::set<long> indexes_;
};
