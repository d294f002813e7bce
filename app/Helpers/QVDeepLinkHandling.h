#pragma once

#include <memory>

#include "shared/Helpers/QVDeepLink.h"

// A screen that takes deep links: the launch screen keeps them until the home screen is up, and
// the home screen opens them.
class QVDeepLinkHandling {
  public:
    virtual ~QVDeepLinkHandling() = default;
    virtual bool canHandleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) const = 0;
    virtual void handleDeepLink(const std::shared_ptr<QVDeepLink>& deepLink) = 0;
};
