#include "platform/media/AVPlayerViewController.h"

#include "platform/ui/UIColor.h"
#include "platform/ui/UIFont.h"

namespace {

// The player's view: its video layer fills it and the controls sit in its corners.
class AVPlayerView : public UIView {
  public:
    AVPlayerView(std::shared_ptr<AVPlayerLayer> video, std::shared_ptr<UILabel> error,
                 std::shared_ptr<UIButton> done)
        : video_(std::move(video)), error_(std::move(error)), done_(std::move(done)) {}

    void layoutSubviews() override {
        UIView::layoutSubviews();
        const auto area = bounds();
        video_->setFrame(area);
        error_->setFrame({{24, area.size.height / 2 - 30}, {area.size.width - 48, 60}});
        done_->setFrame({{16, 24}, {72, 36}});
    }

  private:
    std::shared_ptr<AVPlayerLayer> video_;
    std::shared_ptr<UILabel> error_;
    std::shared_ptr<UIButton> done_;
};

}  // namespace

AVPlayerViewController::AVPlayerViewController() = default;
AVPlayerViewController::~AVPlayerViewController() = default;

void AVPlayerViewController::setPlayer(std::shared_ptr<AVPlayer> player) {
    player_ = std::move(player);
    playerLayer_->player = player_;
    _observeStatus();
}

void AVPlayerViewController::_observeStatus() {
    itemStatus_.invalidate();
    const auto item = player_ ? player_->currentItem() : nullptr;
    if (!item || !isViewLoaded()) {
        return;
    }
    // A member observation: it ends with the controller.
    itemStatus_ =
        item->addObserver("status", NSKeyValueObservingOptionInitial | NSKeyValueObservingOptionNew,
                          [this](const NSKeyValueChange& change) {
                              errorLabel_->setHidden(change.longValue() !=
                                                     static_cast<long>(AVPlayerItemStatus::Failed));
                          });
}

void AVPlayerViewController::loadView() {
    errorLabel_ = std::make_shared<UILabel>();
    errorLabel_->accessibilityIdentifier = "playerErrorLabel";
    errorLabel_->setText("This video cannot be played.");
    errorLabel_->setTextColor(UIColor::whiteColor());
    errorLabel_->setFont(UIFont::systemFontOfSize(17));
    errorLabel_->setTextAlignment(NSTextAlignment::Center);
    errorLabel_->numberOfLines = 2;
    errorLabel_->setHidden(true);
    doneButton_ = std::make_shared<UIButton>();
    doneButton_->accessibilityIdentifier = "doneButton";
    doneButton_->setTitle("Done", UIControlStateNormal);
    doneButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    doneButton_->addTarget(sharedAs<AVPlayerViewController>(), &AVPlayerViewController::_done,
                           UIControlEventTouchUpInside);
    auto view = std::make_shared<AVPlayerView>(playerLayer_, errorLabel_, doneButton_);
    view->setBackgroundColor(UIColor::blackColor());
    view->layer()->addSublayer(playerLayer_);
    view->addSubview(errorLabel_);
    view->addSubview(doneButton_);
    setView(view);
    _observeStatus();
}

void AVPlayerViewController::_done() {
    dismissViewControllerAnimated(true, nullptr);
}
