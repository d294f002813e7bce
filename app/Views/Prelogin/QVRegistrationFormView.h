#pragma once

#include <memory>
#include <vector>

#include "app/Views/QVFittingView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"

// The registration form's root, as high as its rows so that it scrolls within its card: the
// constants of `stack` (the banner's and rows' heights and the spaces between rows; a collapsed
// row's is 0) plus `fixedSpaces` plus the check-box rows. A check-box row is as high as its
// wrapped caption and a gender region as wide as its caption; the constraint layout can't
// derive either from the caption, so the form writes them into their constraints before each
// layout.
class QVRegistrationFormView : public QVFittingView {
  public:
    explicit QVRegistrationFormView(CGRect frame);

    // The form's rows sit this far in from its sides.
    static constexpr CGFloat kSideMargin = 20;
    // A check-box row: box, space, caption, then room for the row's trailing icon.
    static constexpr CGFloat kBoxWidth = 24;
    static constexpr CGFloat kBoxSpace = 12;
    static constexpr CGFloat kCaptionTrailing = 36;
    static constexpr CGFloat kCheckboxRowMinimumHeight = 40;
    // A gender region: radio, space, caption.
    static constexpr CGFloat kRadioWidth = 24;
    static constexpr CGFloat kRadioSpace = 8;

    struct Fitted {
        std::weak_ptr<UILabel> caption;
        std::shared_ptr<NSLayoutConstraint> constraint;
    };

    std::vector<std::shared_ptr<NSLayoutConstraint>> stack;
    CGFloat fixedSpaces = 0;
    // Heights of the check-box rows, from their captions.
    std::vector<Fitted> checkboxRows;
    // Widths of the gender regions, from their captions.
    std::vector<Fitted> genderRegions;

    void layoutSubviews() override;

  private:
    CGFloat _height(CGFloat width) const;
    static CGFloat _checkboxRowHeight(const Fitted& row, CGFloat width);
};
