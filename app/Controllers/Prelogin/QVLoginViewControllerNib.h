#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The e-mail log-in step: the error banner, the e-mail and password rows, and the
// forgot-password link under them.
std::vector<std::shared_ptr<NSObject>> QVLoginViewControllerNib(UINibLoading& loading);
