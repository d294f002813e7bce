#pragma once

#include <optional>
#include <string>

#include "platform/ui/UIView.h"

// What a nib sets on a view for font mapping: the configuration's variation to use ("Default"
// when none), and whether to leave its font alone.
std::optional<std::string> fontMappingVariation(const UIView& view);
void setFontMappingVariation(UIView& view, const std::optional<std::string>& variation);
bool fontMappingIgnore(const UIView& view);
void setFontMappingIgnore(UIView& view, bool ignore);
