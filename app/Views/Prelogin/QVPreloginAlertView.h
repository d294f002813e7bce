#pragma once

#include <memory>
#include <string>

#include "app/Views/QVBaseView.h"

class UILabel;

// The pink error banner the sign-in steps open above their rows. The steps size it through a
// height constraint of their own: 0 closed, its fitting height open.
class QVPreloginAlertView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;

    // The text, centred and wrapping, in the banner's text style.
    void setupWithText(const std::string& text);
    void didEmbedView(UIView& view) override;
    // As high as the wrapped text with its margins, at the banner's width.
    CGSize systemLayoutSizeFittingSize(CGSize targetSize) const;

    std::weak_ptr<UILabel> alertLabel;

    static constexpr CGFloat kTextMargin = 12;

  private:
    // Colours the banner once its nib is embedded.
    void _commonInit() override;
};
