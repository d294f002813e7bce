#pragma once

#include "platform/foundation/CGGeometry.h"

// What a scrolling list tells its screen for pull to refresh.
class QVRefreshableDelegate {
  public:
    virtual ~QVRefreshableDelegate() = default;

    virtual void didScrollWithContentOffset(CGPoint contentOffset) = 0;
    // The list is pulled far enough down while the finger is on it.
    virtual void refreshBecamePossible() = 0;
    // The finger lifts with the list heading back to its top.
    virtual void willEndDragging() = 0;
    virtual void didEndDeceleration() = 0;
};
