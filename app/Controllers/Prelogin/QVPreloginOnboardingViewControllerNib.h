#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The onboarding step: two carousel pages (a picture over a line of text), the page dots and
// the get-started and log-in buttons between dividers.
std::vector<std::shared_ptr<NSObject>> QVPreloginOnboardingViewControllerNib(UINibLoading& loading);
