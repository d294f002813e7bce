#pragma once

#include <string>

#include "platform/foundation/NSRange.h"

class UITextView;

// What a text view asks and tells about editing. Every method is optional.
class UITextViewDelegate {
  public:
    virtual ~UITextViewDelegate() = default;

    virtual bool textViewShouldBeginEditing(UITextView& /*textView*/) { return true; }
    virtual void textViewDidBeginEditing(UITextView& /*textView*/) {}
    virtual bool textViewShouldEndEditing(UITextView& /*textView*/) { return true; }
    virtual void textViewDidEndEditing(UITextView& /*textView*/) {}
    // Asked for each typed or deleted change; `range` in bytes of the UTF-8 text.
    virtual bool shouldChangeTextInRange(UITextView& /*textView*/, NSRange /*range*/,
                                         const std::string& /*replacementText*/) {
        return true;
    }
    // After each typed change (never for text set in code).
    virtual void textViewDidChange(UITextView& /*textView*/) {}
};
