#pragma once

#include <memory>

#include "platform/ui/NSObject.h"

// Something that can take the keyboard's focus. One responder at a time is first.
class UIResponder : public NSObject {
  public:
    virtual ~UIResponder();

    virtual bool canBecomeFirstResponder() const { return false; }
    // Answers whether it became first; the previous first responder resigns first.
    virtual bool becomeFirstResponder();
    // Answers true once it is no longer first (also when it never was).
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    static std::shared_ptr<UIResponder> currentFirstResponder();

  protected:
    // What a subclass does when it becomes or stops being first (showing the keyboard, say).
    virtual void _didBecomeFirstResponder() {}
    virtual void _didResignFirstResponder() {}
};
