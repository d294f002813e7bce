/*
 * Adds the required tap and finger counts, each one by default, to the base gesture recognizer.
 */
#pragma once

#include "platform/ui/UIGestureRecognizer.h"

// Recognises taps on its view.
class UITapGestureRecognizer : public UIGestureRecognizer {
  public:
    using UIGestureRecognizer::UIGestureRecognizer;

    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;
};
