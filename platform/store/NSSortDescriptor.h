#pragma once

#include <string>

// Orders fetched objects by one attribute, in SQLite's order of values (see StoreValue::compare).
struct NSSortDescriptor {
    std::string key;
    bool ascending = true;

    static NSSortDescriptor sortDescriptorWithKey(std::string key, bool ascending) {
        return NSSortDescriptor{std::move(key), ascending};
    }
};
