#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// "QVAlertViewController": a card centred over the dimmed screen with the message above the
// primary button and the secondary one; the card's height follows the message.
std::vector<std::shared_ptr<NSObject>> QVAlertViewControllerNib(UINibLoading& loading);
