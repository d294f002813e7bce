#pragma once

// A row of the search history: one show opened from search, read and written by these keys.
// Rows belong to no user; the list is emptied at logout instead.
struct QVSearchHistory {
    static constexpr const char* entityName = "QVSearchHistory";

    static constexpr const char* showIdKey = "showId";
    static constexpr const char* showTitleKey = "showTitle";
    // When the show was last opened from search; the list's order, newest first.
    static constexpr const char* lastUpdatedKey = "lastUpdated";
    // In the model but never written.
    static constexpr const char* userIdKey = "userId";
};
