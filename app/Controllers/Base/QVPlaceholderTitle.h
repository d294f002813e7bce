#pragma once

#include <memory>
#include <string>

#include "platform/ui/UILabel.h"

// A centred title filling `view`, for a screen whose content is still to come: it names the
// screen in the tree and on screenshots. Answers the label.
std::shared_ptr<UILabel> QVAddPlaceholderTitle(UIView& view, const std::string& text,
                                               const std::string& accessibilityIdentifier);
