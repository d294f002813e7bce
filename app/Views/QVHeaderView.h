#pragma once

#include <memory>
#include <vector>

#include "app/Views/QVBaseView.h"
#include "app/Views/QVHeaderDelegate.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"

// The dashboard's header bar: the logo, and the settings, search and live stream buttons whose
// taps go to the delegate. Its set-up runs when it is placed in a nib.
class QVHeaderView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;

    void awakeFromNib() override;

    std::shared_ptr<QVHeaderDelegate> headerDelegate() const { return headerDelegate_.lock(); }
    void setHeaderDelegate(std::weak_ptr<QVHeaderDelegate> delegate) {
        headerDelegate_ = std::move(delegate);
    }

    void settingsAction(UIButton* sender);
    void searchAction(UIButton* sender);
    void livestreamAction(UIButton* sender);
    // The three buttons fade in together.
    void fadeInButtons();

    std::weak_ptr<UIButton> settingsButton;
    std::weak_ptr<UIButton> searchButton;
    std::weak_ptr<UIButton> livestreamButton;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<UIView> outerView;
    std::weak_ptr<NSLayoutConstraint> headerLeadingConstraint;
    std::weak_ptr<NSLayoutConstraint> headerTrailingConstraint;
    std::weak_ptr<NSLayoutConstraint> logoWidthConstraint;
    std::weak_ptr<NSLayoutConstraint> logoHeightConstraint;
    std::vector<std::shared_ptr<NSLayoutConstraint>> verticalSpacingMenuIconConstraints;

  private:
    std::vector<std::shared_ptr<UIButton>> _buttons() const;

    std::weak_ptr<QVHeaderDelegate> headerDelegate_;
};
