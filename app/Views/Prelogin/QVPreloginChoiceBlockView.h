#pragma once

#include <memory>
#include <vector>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIView.h"

// The block above a method-choice step's e-mail row: its parts stacked from the top, each
// after the space its constraint's constant holds, within side margins. It is as high as its
// parts and spaces (its intrinsic height), so the steps can shrink the spaces on small screens.
class QVPreloginChoiceBlockView : public UIView {
  public:
    using UIView::UIView;

    // Adds `part`, `height` high, below the parts before it, after `space`. The side margin is
    // read as each part is added.
    void stack(const std::shared_ptr<UIView>& part, CGFloat height, CGFloat space);
    // The space before each part, in order, then the space under the last.
    const std::vector<std::shared_ptr<NSLayoutConstraint>>& spaceConstraints() const {
        return spaces_;
    }
    void finishStack(CGFloat bottomSpace);

    CGFloat sideMargin = 20;

    CGSize intrinsicContentSize() const override;

  private:
    std::weak_ptr<UIView> lastPart_;
    CGFloat heights_ = 0;
    std::vector<std::shared_ptr<NSLayoutConstraint>> spaces_;
};
