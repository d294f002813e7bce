#pragma once

#include <compare>
#include <string>

// A place in a list: a section and an item (a row, in a table) within it. Paths order by
// section, then item.
struct NSIndexPath {
    long section = 0;
    long item = 0;

    static constexpr NSIndexPath indexPathForItem(long item, long section) {
        return {section, item};
    }
    static constexpr NSIndexPath indexPathForRow(long row, long section) { return {section, row}; }

    constexpr long row() const { return item; }

    auto operator<=>(const NSIndexPath&) const = default;

    // "{section, item}", for messages.
    std::string description() const {
        return "{" + std::to_string(section) + ", " + std::to_string(item) + "}";
    }
};
