/*
 * Builds the onboarding step's view tree in code: a white 320×480 root holding the carousel, the
 * dot container, two buttons and two dividers. It also builds two pages and fixed-height
 * constraints whose constants the step reads and changes. Only when the loader has a
 * QVPreloginOnboardingViewController owner are these pieces handed to its outlets; the pages are
 * not added to any view here, since _layOutPages puts them in the carousel.
 */
#include "app/Controllers/Prelogin/QVPreloginOnboardingViewControllerNib.h"

#include "app/Controllers/Prelogin/QVPreloginOnboardingViewController.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

namespace {

// One carousel page, plus the image and label the step fills in viewDidLoad.
struct Page {
    std::shared_ptr<UIView> view;
    std::shared_ptr<UIImageView> image;
    std::shared_ptr<UILabel> text;
};

// A picture filling the page above a centred line of text, on the flow's navy.
Page makePage(UINibLoading& loading, const std::string& name) {
    // The page starts 320×400; the constraints below take over its content. The image is inset 24
    // on three sides and 112 from the bottom, leaving room for the 56-high text 40 above the
    // bottom.
    Page page{loading.make<UIView>(CGRectMake(0, 0, 320, 400)), loading.make<UIImageView>(),
              loading.make<UILabel>()};
    page.view->accessibilityIdentifier = name;
    page.view->setBackgroundColor(QVStyleHelper::registrationNavyColor());
    page.view->setClipsToBounds(true);
    page.image->contentMode = UIViewContentMode::ScaleAspectFit;
    page.image->accessibilityIdentifier = name + ".image";
    page.text->numberOfLines = 0;
    page.text->accessibilityIdentifier = name + ".text";
    QVNibLayout(*page.view, {{"image", page.image}, {"text", page.text}}, {},
                {"H:|-(24)-[image]-(24)-|", "V:|-(24)-[image]-(112)-|", "H:|-(28)-[text]-(28)-|",
                 "V:[text(56)]-(40)-|"});
    return page;
}

}  // namespace

std::vector<std::shared_ptr<NSObject>> QVPreloginOnboardingViewControllerNib(
    UINibLoading& loading) {
    auto view = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 480)));
    view->setBackgroundColor(UIColor::whiteColor());
    auto carousel = loading.make<UIScrollView>();
    carousel->accessibilityIdentifier = "pageView";
    carousel->pagingEnabled = true;
    carousel->showsHorizontalScrollIndicator = false;
    auto dots = loading.make<UIView>();
    dots->accessibilityIdentifier = "pageControlView";
    auto registerButton = loading.make<UIButton>();
    registerButton->accessibilityIdentifier = "registerButton";
    auto loginButton = loading.make<UIButton>();
    loginButton->accessibilityIdentifier = "loginButton";
    auto topDivider = loading.make<UIView>();
    topDivider->accessibilityIdentifier = "buttonTopDividerView";
    auto bottomDivider = loading.make<UIView>();
    bottomDivider->accessibilityIdentifier = "buttonBottomDividerView";
    // These are added in this order, which sets which view is drawn over which; their frames come
    // from the step's viewDidLayoutSubviews.
    for (const std::shared_ptr<UIView>& part : std::vector<std::shared_ptr<UIView>>{
             carousel, dots, topDivider, registerButton, bottomDivider, loginButton}) {
        view->addSubview(part);
    }
    // The step lays these out from the constants (the carousel's is set once it appears).
    const auto fixedHeight = [](const std::shared_ptr<UIView>& part, CGFloat height) {
        return QVNibConstraint(*part, part, NSLayoutAttribute::Height, nullptr,
                               NSLayoutAttribute::NotAnAttribute, height);
    };
    // A constant of 0 holds the carousel flat until viewDidAppear sets its real height.
    const auto carouselHeight = fixedHeight(carousel, 0);
    const std::vector<std::shared_ptr<NSLayoutConstraint>> buttonHeights = {
        fixedHeight(registerButton, 64), fixedHeight(loginButton, 64)};
    const Page one = makePage(loading, "onboardingPageOne");
    const Page two = makePage(loading, "onboardingPageTwo");
    // Without an owner of this type, no outlet is set and only the root view comes back.
    if (const auto owner = loading.owner<QVPreloginOnboardingViewController>()) {
        owner->pageView = carousel;
        owner->onboardingPageViews = {one.view, two.view};
        owner->pageViewHeightConstraint = carouselHeight;
        owner->onboardingOneImageView = one.image;
        owner->onboardingTwoImageView = two.image;
        owner->onboardingDescriptionLabel = one.text;
        owner->onboardingDescriptionLabelTwo = two.text;
        owner->pageControlView = dots;
        owner->registerButton = registerButton;
        owner->loginButton = loginButton;
        owner->buttonTopDividerView = topDivider;
        owner->buttonBottomDividerView = bottomDivider;
        owner->buttonHeightConstraints = buttonHeights;
    }
    return {view};
}
