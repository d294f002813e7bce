#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The forgot-password step: the banner, title and description, the e-mail row, and the social
// sign-in under it.
std::vector<std::shared_ptr<NSObject>> QVForgotPasswordViewControllerNib(UINibLoading& loading);
// The reset-sent step: four lines of text, the address among them.
std::vector<std::shared_ptr<NSObject>> QVPasswordResetViewControllerNib(UINibLoading& loading);
