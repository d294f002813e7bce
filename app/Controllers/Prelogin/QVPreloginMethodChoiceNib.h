#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The accessibility identifiers of a method-choice step's parts: each step names them after
// its own outlets.
struct QVPreloginMethodChoiceNames {
    const char* facebookButton;
    const char* title;
    const char* description;
    const char* facebookCaption;
    const char* emailCaption;
    const char* emailField;
    const char* emailTopDivider;
    const char* block;
};

// A method-choice step: the error banner at the top, the block of titles and the social button
// under it, and the e-mail row hanging from the top by its space constraint.
std::vector<std::shared_ptr<NSObject>> QVPreloginMethodChoiceNib(
    UINibLoading& loading, const QVPreloginMethodChoiceNames& names);

// The three steps' nibs.
std::vector<std::shared_ptr<NSObject>> QVPreloginLandingViewControllerNib(UINibLoading& loading);
std::vector<std::shared_ptr<NSObject>> QVLoginMethodViewControllerNib(UINibLoading& loading);
std::vector<std::shared_ptr<NSObject>> QVExistingAccountViewControllerNib(UINibLoading& loading);
