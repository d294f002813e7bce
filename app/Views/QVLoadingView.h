#pragma once

#include <functional>
#include <memory>

#include "app/Helpers/QVLatestLoad.h"
#include "app/Views/QVContentStatusView.h"
#include "app/Views/QVDismissableAlertView.h"
#include "app/Views/QVLoadingAnimationView.h"
#include "platform/foundation/NSError.h"
#include "platform/promise/Promise.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"

// The overlay a screen wraps its data load in: it runs the screen's promise behind the pulse,
// hides when the promise is fulfilled, and on a rejection shows an error that starts the load
// again when tapped, with the pink banner when the connection was lost. Only the latest load
// counts: what an earlier one settles to changes nothing.
class QVLoadingView : public QVContentStatusView {
  public:
    using PromiseBlock = std::function<Promise<void>()>;

    using QVContentStatusView::QVContentStatusView;

    // Covers `superview` below `topSpacing`, hidden until a load starts.
    static std::shared_ptr<QVLoadingView> initWithSuperview(UIView& superview, CGFloat topSpacing,
                                                            bool showDivider,
                                                            bool showOnPromiseFailure,
                                                            PromiseBlock promiseBlock);

    // Runs one load: with `loadAnimation` the overlay shows while it runs (else it is a silent
    // reload); with `visibleText` the updating text shows under the pulse.
    void startLoadingWithLoadAnimation(bool loadAnimation, bool visibleText);
    void stopAnimation();
    // The error text, the retry icon, and the retry tap turned on.
    void showContentFailedError();
    void setNoConnectionMessageVisible(bool visible);
    bool noConnectionMessageVisible() const { return noConnectionMessageVisible_; }
    void retryAction(UITapGestureRecognizer* sender);

    std::weak_ptr<UILabel> errorMessageLabel;
    std::weak_ptr<UIImageView> iconView;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<QVLoadingAnimationView> loadingAnimationView;
    std::weak_ptr<QVDismissableAlertView> noInternetAlertView;
    std::shared_ptr<UIView> retryTappableView;
    std::weak_ptr<NSLayoutConstraint> loadingAnimationViewTopConstraint;
    std::shared_ptr<UITapGestureRecognizer> retryGestureRecognizer;
    PromiseBlock promiseBlock;
    bool showOnPromiseFailure = false;

  private:
    // Adds the retry recognizer, off, to the tap area once the nib is in.
    void _commonInit() override;
    void _prepare(bool showDivider);
    void _loadFailed(const NSError& error);
    void _setPulseTop(CGFloat constant);

    bool noConnectionMessageVisible_ = false;
    QVLatestLoad latest_;
};
