#pragma once

#include <string>

#include "app/Helpers/QVStyleHelper.h"

// A text written as "light part*bold part": the first piece in `lightStyle`, then the second in
// `boldStyle` (upper-cased when asked); pieces after a second "*" are dropped, and a text without
// "*" is all light.
NSAttributedString QVBoldSplit(const std::string& text, QVTextStyle lightStyle,
                               QVTextStyle boldStyle, bool upperCaseBold = false);
