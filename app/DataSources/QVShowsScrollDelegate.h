#pragma once

// What the show page's list tells its screen about the header bar while it scrolls. Every call
// is optional.
class QVShowsScrollDelegate {
  public:
    virtual ~QVShowsScrollDelegate() = default;

    // The content moves up.
    virtual void didScrollDown() {}
    // The content moves back down, away from the top.
    virtual void didScrollUp() {}
    // The content is near its top (or pulled past it).
    virtual void didScrollToTop() {}
};
