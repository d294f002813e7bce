#pragma once

#include <functional>
#include <memory>

#include "app/Controllers/Base/QVBaseViewController.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"

// A screen shown as a sheet in a window of its own, over a dimmed background: it fades in, slides
// into place and settles with a bounce; `dismiss` runs that backwards and takes the window down.
// Shown with QVWindowHelper::addActionSheetViewController; loading its view starts the entry.
class QVActionSheetViewController : public QVBaseViewController {
  public:
    explicit QVActionSheetViewController(std::shared_ptr<QVBaseViewController> content);

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override;

    // The out animation, then the content leaves the sheet and the sheet's window goes. Once
    // dismissing, further calls do nothing.
    void dismiss();
    void dismissAction(UIButton* sender);

    void animateInWithCompletion(const std::function<void()>& completion) override;
    void animateOutWithCompletion(const std::function<void()>& completion) override;

    // The slide's and the bounce's offsets.
    static constexpr CGFloat bounceOffset = 50;

    std::shared_ptr<QVBaseViewController> contentViewController;
    std::shared_ptr<UIView> containerView;
    std::weak_ptr<UIView> contentView;
    std::weak_ptr<NSLayoutConstraint> viewEntryAnimationConstraint;
    std::weak_ptr<NSLayoutConstraint> bounceAnimationConstraint;
    std::weak_ptr<NSLayoutConstraint> topPositionConstraint;

  private:
    void _embedContent(UIView& body);
    void _enterViewWithCompletionBlock(std::function<void()> completion);
    void _bounceInViewWithCompletionBlock(std::function<void()> completion);
    void _exitViewWithCompletionBlock(std::function<void()> completion);
    void _fadeViewOutWithCompletionBlock(std::function<void()> completion);
    void _tearDownActionSheet();
    // Lays out the body and the whole sheet at once.
    void _layOutNow();
    static void _setConstant(const std::weak_ptr<NSLayoutConstraint>& constraint, CGFloat constant);

    bool dismissing_ = false;
};
