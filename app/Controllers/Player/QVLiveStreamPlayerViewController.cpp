#include "app/Controllers/Player/QVLiveStreamPlayerViewController.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UIImage.h"

QVLiveStreamPlayerViewController::QVLiveStreamPlayerViewController(
    std::shared_ptr<QVLiveBroadcast> liveBroadcast)
    : liveBroadcast_(std::move(liveBroadcast)) {}

void QVLiveStreamPlayerViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(UIColor::blackColor());
    auto button = std::make_shared<UIButton>();
    button->accessibilityIdentifier = "closeButton";
    button->setImage(UIImage::imageNamed("ic_close"), UIControlStateNormal);
    button->addTarget(sharedAs<QVLiveStreamPlayerViewController>(),
                      &QVLiveStreamPlayerViewController::close, UIControlEventTouchUpInside);
    auto label = std::make_shared<UILabel>();
    label->accessibilityIdentifier = "titleLabel";
    label->numberOfLines = 0;
    const std::string channel = liveBroadcast_ ? liveBroadcast_->displayName.value_or("") : "";
    const std::string title = liveBroadcast_ ? liveBroadcast_->title.value_or("") : "";
    label->setAttributedText(QVStyleHelper::applyTextStyle(
        2, channel.empty() || title.empty() ? channel + title : channel + " · " + title));
    QVNibLayout(root, {{"close", button}, {"title", label}}, {},
                {"H:[close(44)]-(8)-|", "V:|-(12)-[close(44)]", "H:|-(24)-[title]-(24)-|"});
    QVNibCentre(root, label, NSLayoutAttribute::CenterY);
    closeButton = button;
    titleLabel = label;
}

void QVLiveStreamPlayerViewController::close() {
    dismissViewControllerAnimated(true);
}
