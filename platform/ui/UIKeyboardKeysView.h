#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UIKeyInput.h"
#include "platform/ui/UITextInputTraits.h"
#include "platform/ui/UIView.h"

class UIGestureRecognizer;

// The keys of the on-screen keyboard, drawn as the input's traits ask: letters (an e-mail
// address keeps "@" and "." beside the space bar), their page of digits and signs, or a pad of
// digits; a bar of suggestions over them where the traits show one. A pad's keyboard has a row
// of digits over its letters and a key that puts it away, and shows digits on that page rather
// than a pad. A tap on a key presses it; one in the gutter between keys presses the nearer.
class UIKeyboardKeysView : public UIView {
  public:
    enum class KeyKind { Character, Shift, Delete, Return, Space, OtherPage, Dismiss };

    struct Key {
        KeyKind kind = KeyKind::Character;
        // What the key types (a character) or shows.
        std::string title;
        CGRect frame;
    };

    explicit UIKeyboardKeysView(const UITextInputTraits& traits);

    // The grey the keys stand on.
    static std::shared_ptr<UIColor> boardColor();

    const UITextInputTraits& traits() const { return traits_; }
    // The keys as they lie in the view's bounds now.
    std::vector<Key> keys() const;
    // The key a finger at a point of the view presses: the one under it, else the nearest
    // across a gutter; none in the suggestion bar or where no key is drawn near.
    std::optional<Key> keyAt(CGPoint point) const;

    // Presses a key on `input`: types its character (capital after shift), or acts (the dismiss
    // key has the input resign).
    void press(const Key& key, UIKeyInput& input);
    // A tap on the view, as its recognizer reports it: presses the key there on the keyboard's
    // input.
    void keyTapped(UIGestureRecognizer* recognizer);

    void drawRect(const CGRect& rect, CGContext& context) override;

  private:
    // The keys, and how far past a key's edge a finger still presses it: the widest gutter.
    struct Layout {
        std::vector<Key> keys;
        CGFloat gutter = 0;
    };

    bool _isDigitPad() const;
    bool _showsSuggestions() const { return traits_.showsSuggestions(); }
    CGRect _keysArea() const;
    Layout _layout() const;
    Layout _digitPad(const CGRect& area) const;
    Layout _typewriter(const CGRect& area) const;
    Layout _padTypewriter(const CGRect& area) const;
    std::string _returnTitle() const;

    UITextInputTraits traits_;
    bool pad_ = false;
    bool shifted_ = false;
    bool otherPage_ = false;
};
