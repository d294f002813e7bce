#pragma once

#include <memory>
#include <vector>

#include "platform/ui/NSObject.h"

class UIView;

// Something that can take the keyboard's focus. Each window has at most one first responder
// (views outside any window share one more); a responder becoming first makes the first
// responder of its own window resign.
class UIResponder : public NSObject {
  public:
    virtual ~UIResponder();

    // The next link of the responder chain: a controller's view passes to its controller, any
    // other view to its superview, a controller to its view's superview; a window ends it.
    virtual UIResponder* nextResponder() const;

    virtual bool canBecomeFirstResponder() const { return false; }
    // Answers whether it became first; the previous first responder resigns first.
    virtual bool becomeFirstResponder();
    // Asked before resigning (unless forced); a text field asks its delegate.
    virtual bool canResignFirstResponder() { return true; }
    // Answers true once it is no longer first (also when it never was).
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // Resigns without asking canResignFirstResponder when `force` (as endEditing does).
    bool _resignFirstResponder(bool force);

    // What the keyboard area shows while this responder is first: a view in place of the
    // keyboard, and a view above it. None by default.
    virtual std::shared_ptr<UIView> inputView() const { return nullptr; }
    virtual std::shared_ptr<UIView> inputAccessoryView() const { return nullptr; }

    // The key window's first responder, else the one that became first last.
    static std::shared_ptr<UIResponder> currentFirstResponder();
    // Every window's first responder.
    static std::vector<std::shared_ptr<UIResponder>> _allFirstResponders();

  protected:
    // What a subclass does when it becomes or stops being first (showing the keyboard, say).
    virtual void _didBecomeFirstResponder() {}
    virtual void _didResignFirstResponder() {}
};
