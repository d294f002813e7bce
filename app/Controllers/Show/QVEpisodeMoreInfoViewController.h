#pragma once

#include <memory>
#include <string>

#include "app/Controllers/Base/QVBaseViewController.h"

class NSLayoutConstraint;
class QVEpisodeView;
class QVVideoObject;
class UIButton;
class UIImageView;
class UILabel;
class UIScrollView;

// An episode's or an extra's details, shown as a sheet: its image, titles, dates, length, time
// left and synopsis, with buttons to play it and to close the sheet.
class QVEpisodeMoreInfoViewController : public QVBaseViewController {
  public:
    // The room the sheet keeps beside the synopsis on phones.
    static constexpr CGFloat kRoomBesideSynopsis = 315;
    static constexpr CGFloat kFadeBottomSpacing = 20;

    QVEpisodeMoreInfoViewController(std::shared_ptr<QVVideoObject> episode, std::string showTitle,
                                    bool isExtra);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override { return true; }
    void playNow(UIButton* sender);
    void cancel(UIButton* sender);

    std::weak_ptr<QVEpisodeView> episodeView;
    std::weak_ptr<UILabel> showTitleLabel;
    std::weak_ptr<UILabel> episodeTitleLabel;
    std::weak_ptr<UILabel> episodeAirDateLabel;
    std::weak_ptr<UILabel> episodeDurationLabel;
    std::weak_ptr<UILabel> episodeTimeRemainingLabel;
    std::weak_ptr<UILabel> synopsisLabel;
    std::weak_ptr<UIButton> playNowButton;
    std::weak_ptr<UIButton> cancelButton;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<UIView> topDividerView;
    std::weak_ptr<UIScrollView> scrollView;
    std::weak_ptr<NSLayoutConstraint> scrollViewHeightConstraint;
    std::weak_ptr<NSLayoutConstraint> scrollViewHeightEqualityConstraint;
    std::weak_ptr<NSLayoutConstraint> synopsisLabelBottomConstraint;
    std::weak_ptr<UIImageView> fadeImageView;

  private:
    std::shared_ptr<QVVideoObject> episode_;
    std::string showTitle_;
    bool isExtra_ = false;
};

// The phone ceiling of a sheet's text area: a share of the screen's height less `room`.
CGFloat QVSheetTextCeiling(CGFloat room);
// A sheet's cancel: the sheet around `content` (when it is in one) goes.
void QVDismissSheetOf(const UIViewController& content);
