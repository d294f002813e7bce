#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// "QVNotificationAlertViewController": a card over the dimmed screen with the bell picture, the
// description and the OK button, one under the other; the card's height follows the text.
std::vector<std::shared_ptr<NSObject>> QVNotificationAlertViewControllerNib(UINibLoading& loading);
