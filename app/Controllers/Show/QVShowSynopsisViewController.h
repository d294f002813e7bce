#pragma once

#include <memory>

#include "app/Controllers/Base/QVBaseViewController.h"

class NSLayoutConstraint;
class QVShow;
class UIButton;
class UIImageView;
class UILabel;
class UIScrollView;

// A show's synopsis, shown as a sheet, with a button that plays the episode the show promotes
// and one that closes the sheet.
class QVShowSynopsisViewController : public QVBaseViewController {
  public:
    // The room the sheet keeps beside the synopsis.
    static constexpr CGFloat kRoomBesideSynopsis = 175;

    explicit QVShowSynopsisViewController(std::shared_ptr<QVShow> show);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override { return true; }
    void playNow(UIButton* sender);
    void cancel(UIButton* sender);

    std::shared_ptr<QVShow> show;

    std::weak_ptr<UILabel> showNameLabel;
    std::weak_ptr<UILabel> synopsisLabel;
    std::weak_ptr<UIButton> watchNowButton;
    std::weak_ptr<UIButton> cancelButton;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<UIScrollView> scrollView;
    std::weak_ptr<NSLayoutConstraint> scrollViewHeightConstraint;
    std::weak_ptr<NSLayoutConstraint> scrollViewHeightEqualityConstraint;
    std::weak_ptr<UIImageView> fadeImageView;
};
