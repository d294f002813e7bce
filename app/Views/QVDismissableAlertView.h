#pragma once

#include <memory>
#include <string>

#include "app/Views/QVBaseView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"

// The pink banner that slides down from the top edge with its text dropping in after it, and
// slides away when tapped. Its set-up runs when it is placed in a nib.
class QVDismissableAlertView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;

    void awakeFromNib() override;

    // The title in text style 10, centred; a tap on the banner dismisses it.
    void setupWithTitle(const std::string& title);
    void show(bool animated);
    void hide(bool animated);
    void dismissAlertView(UITapGestureRecognizer* sender);

    std::weak_ptr<NSLayoutConstraint> viewTopConstraint;
    std::weak_ptr<NSLayoutConstraint> viewBottomConstraint;
    std::weak_ptr<NSLayoutConstraint> labelTopConstraint;
    std::weak_ptr<NSLayoutConstraint> containerBottomConstraint;
    std::weak_ptr<UILabel> alertTitle;
    std::weak_ptr<UIView> containerView;

    double originalLabelTopConstraint = 0;
    double originalContainerBottomConstraint = 0;
    double originalViewTopConstraint = 0;

  private:
    void _applyInConstraints();
    void _applyOutConstraints();
    void _animateIn();
    void _dropTitleIn();
    void _animateOut();

    std::shared_ptr<UITapGestureRecognizer> dismissRecognizer_;
    // Changes at every show and hide, so the completion of an earlier one does nothing.
    unsigned transition_ = 0;
};
