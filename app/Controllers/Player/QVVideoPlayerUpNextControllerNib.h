/*
 * Declares the builder for the up-next panel's views.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

std::vector<std::shared_ptr<NSObject>> QVVideoPlayerUpNextControllerNib(UINibLoading& loading);
