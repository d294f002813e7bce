#include "app/Controllers/Show/QVShowViewController.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"

QVShowViewController::QVShowViewController(std::string showId, std::optional<std::string> title)
    : showId_(std::move(showId)), showTitle_(std::move(title)) {}

void QVShowViewController::viewDidLoad() {
    QVBaseViewController::viewDidLoad();
    auto& root = *view();
    root.setBackgroundColor(QVStyleHelper::blackColor());
    auto button = std::make_shared<UIButton>();
    button->accessibilityIdentifier = "backButton";
    button->setImage(UIImage::imageNamed("ic_back"), UIControlStateNormal);
    button->addTarget(sharedAs<QVShowViewController>(), &QVShowViewController::back,
                      UIControlEventTouchUpInside);
    auto label = std::make_shared<UILabel>();
    label->accessibilityIdentifier = "titleLabel";
    label->numberOfLines = 0;
    label->setAttributedText(QVStyleHelper::applyTextStyle(0, showTitle_));
    QVNibLayout(root, {{"back", button}, {"title", label}},
                {{"indent", QVStyleHelper::showTitlesIndent()}},
                {"H:|-(8)-[back(44)]", "V:|-(24)-[back(44)]", "H:|-(indent)-[title]-(indent)-|",
                 "V:|-(84)-[title]"});
    backButton = button;
    titleLabel = label;
}

void QVShowViewController::back() {
    const auto navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1) {
        navigation->popViewControllerAnimated(true);
    } else {
        dismissViewControllerAnimated(true);
    }
}
