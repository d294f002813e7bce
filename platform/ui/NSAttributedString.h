#pragma once

#include <string>
#include <vector>

#include "platform/foundation/NSRange.h"
#include "platform/ui/NSTextAttributes.h"

// Text with attributes over stretches of it. Ranges are in bytes of the UTF-8 text. The runs
// cover the whole text in order, neighbours never equal; an empty text has none.
class NSAttributedString {
  public:
    struct Run {
        NSRange range;
        NSTextAttributes attributes;
    };

    NSAttributedString() = default;
    explicit NSAttributedString(std::string string, NSTextAttributes attributes = {});

    const std::string& string() const { return string_; }
    std::size_t length() const { return string_.size(); }
    const std::vector<Run>& runs() const { return runs_; }

    // The attributes at `index` (none past the end); `effectiveRange` receives their run.
    NSTextAttributes attributesAtIndex(std::size_t index, NSRange* effectiveRange = nullptr) const;

    bool isEqualToAttributedString(const NSAttributedString& other) const;

  protected:
    void _appendRun(NSRange range, const NSTextAttributes& attributes);

    std::string string_;
    std::vector<Run> runs_;
};

class NSMutableAttributedString : public NSAttributedString {
  public:
    using NSAttributedString::NSAttributedString;
    explicit NSMutableAttributedString(const NSAttributedString& other)
        : NSAttributedString(other) {}

    void appendAttributedString(const NSAttributedString& other);
    // Replaces the attributes over `range` (clipped to the text).
    void setAttributes(const NSTextAttributes& attributes, NSRange range);
};
