#pragma once

#include <string>

// A text input the on-screen keyboard's keys type into: text ("\n" is the return key) and the
// delete key.
class UIKeyInput {
  public:
    virtual ~UIKeyInput() = default;
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
};
