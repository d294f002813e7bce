#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The link-accounts step: the banner, title and description, the password row and the
// forgot-password link.
std::vector<std::shared_ptr<NSObject>> QVLoginLinkAccountsViewControllerNib(UINibLoading& loading);
// The account-created step: the tick, the welcome and the verification note.
std::vector<std::shared_ptr<NSObject>> QVAccountCreatedViewControllerNib(UINibLoading& loading);
