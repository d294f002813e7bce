#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/CGGeometry.h"
#include "platform/ui/UIColor.h"

// Reading CSS values: colours and lengths. Anything not understood reads as nothing, so the
// declaration is ignored.
namespace CSSValue {

// The text without surrounding white space, in lower case, as keywords and names compare.
std::string keyword(const std::string& text);

// "#rgb", "#rrggbb", "rgb(r, g, b)", "rgba(r, g, b, a)" and the basic colour keywords
// (with "transparent").
std::shared_ptr<UIColor> color(const std::string& text);

// A length in points: "12px" (a CSS pixel is a point), "9pt", "1.5em" (of `emSize`), "2rem" (of
// 16), "150%" (of `percentOf`), or a bare "0".
std::optional<CGFloat> length(const std::string& text, CGFloat emSize, CGFloat percentOf);

// A font size: a length (em and % of the parent's size) or a keyword from "xx-small" to
// "xx-large", "smaller" or "larger".
std::optional<CGFloat> fontSize(const std::string& text, CGFloat parentSize);

}  // namespace CSSValue
