/*
 * Tests UINib with nibs registered as builder functions. A builder makes objects through
 * UINibLoading, connects outlets, may reach the owner, and returns the top-level objects. Loading
 * connects outlets before awakeFromNib runs on the objects the nib made, and a "~ipad" variant
 * stands in on pads. A missing nib yields an error record, and a controller loads the nib named
 * after its class when its view is first used. The fixture's destructor unregisters every name the
 * tests register, so no test sees another's nibs.
 */
#include <gmock/gmock.h>

#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIViewController.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

// A view whose set-up reads an outlet the nib connects.
class BannerView : public UIView {
  public:
    using UIView::UIView;
    std::weak_ptr<UILabel> titleLabel;
    std::optional<std::string> titleAtAwake;
    int awakenings = 0;
    // Counts each awakening and reads the outlet's text. titleAtAwake stays empty if the outlet
    // was not connected by then.
    void awakeFromNib() override {
        ++awakenings;
        if (const auto label = titleLabel.lock()) {
            titleAtAwake = label->text();
        }
    }
};

class BannerOwner : public UIView {
  public:
    // Held weakly: the loaded top-level objects own the banner.
    std::weak_ptr<BannerView> banner;
    int awakenings = 0;
    void awakeFromNib() override { ++awakenings; }
};

class NibController : public UIViewController {
  public:
    using UIViewController::UIViewController;
    std::weak_ptr<UILabel> titleLabel;
};

std::vector<std::shared_ptr<NSObject>> buildBanner(UINibLoading& loading, CGFloat width) {
    // Objects go through loading.make so the nib knows it made them and awakes them after
    // connecting outlets.
    auto banner = loading.make<BannerView>(CGRectMake(0, 0, width, 60));
    banner->accessibilityIdentifier = "banner";
    auto label = loading.make<UILabel>(CGRectMake(10, 10, width - 20, 20));
    label->setText("No connection");
    banner->addSubview(label);
    // The label is held weakly here; being a subview of the banner keeps it alive.
    banner->titleLabel = label;
    // Loads with a null owner reach this too, so the owner outlet is set only when owner() yields
    // one.
    if (const auto owner = loading.owner<BannerOwner>()) {
        owner->banner = banner;
    }
    return {banner};
}

class UINibTest : public UITest {
  protected:
    ~UINibTest() override {
        // Unregistered in the destructor so a failing assertion cannot leave a nib registered for
        // later tests.
        for (const char* name : {"Banner", "Banner~ipad", "NibController"}) {
            UINib::unregisterNib(name);
        }
    }
};

}  // namespace

TEST_F(UINibTest, LoadingConnectsOutletsBeforeAwakingTheNibsObjects) {
    UINib::registerNib("Banner", [](UINibLoading& loading) { return buildBanner(loading, 320); });
    const auto owner = std::make_shared<BannerOwner>();
    const auto loaded = UINib::loadNibNamed("Banner", owner);
    ASSERT_FALSE(loaded.error);
    const auto banner = std::dynamic_pointer_cast<BannerView>(loaded.firstView());
    ASSERT_NE(nullptr, banner);
    // The builder set the owner's outlet to the very object loaded.
    EXPECT_EQ(banner, owner->banner.lock());
    EXPECT_EQ(1, banner->awakenings);
    // The label's text was already readable during awakeFromNib, so the outlet was connected
    // first.
    EXPECT_EQ("No connection", banner->titleAtAwake);
    // The owner was not made by the nib, so it is not awoken.
    EXPECT_EQ(0, owner->awakenings);
}

TEST_F(UINibTest, ThePadVariantStandsInOnPads) {
    UINib::registerNib("Banner", [](UINibLoading& loading) { return buildBanner(loading, 320); });
    UINib::registerNib("Banner~ipad",
                       [](UINibLoading& loading) { return buildBanner(loading, 768); });
    EXPECT_EQ(320, UINib::loadNibNamed("Banner", nullptr).firstView()->frame().size.width);
    DeviceProfile::install(DeviceProfile::pad());
    // The width shows which builder ran: 320 from "Banner", 768 from "Banner~ipad" once a pad
    // profile is installed.
    EXPECT_EQ(768, UINib::loadNibNamed("Banner", nullptr).firstView()->frame().size.width);
    EXPECT_TRUE(UINib::nibExists("Banner~ipad"));
    // nibExists checks the exact name given.
    EXPECT_FALSE(UINib::nibExists("Header~ipad"));
}

TEST_F(UINibTest, AMissingNibIsAnErrorRecordNotACrash) {
    const auto loaded = UINib::loadNibNamed("Missing", std::make_shared<BannerOwner>());
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(UINibErrorDomain, loaded.error->domain);
    EXPECT_EQ(UINibErrorNotFound, loaded.error->code);
    EXPECT_TRUE(loaded.topLevelObjects.empty());
    EXPECT_EQ(nullptr, loaded.firstView());

    // A controller naming a missing nib gets an empty view.
    const auto controller = std::make_shared<UIViewController>("Missing");
    // Even without a nib, the controller still gets a view, and it has no subviews.
    ASSERT_NE(nullptr, controller->view());
    EXPECT_TRUE(controller->view()->subviews().empty());
}

TEST_F(UINibTest, ControllersLoadTheNibNamedAfterTheirClass) {
    UINib::registerNib("NibController", [](UINibLoading& loading) {
        auto view = loading.make<UIView>(CGRectMake(0, 0, 375, 667));
        auto label = loading.make<UILabel>();
        view->addSubview(label);
        // Used without a null check, since the controller is the owner when it loads its own nib.
        loading.owner<NibController>()->titleLabel = label;
        return std::vector<std::shared_ptr<NSObject>>{view};
    });
    const auto controller = std::make_shared<NibController>();
    EXPECT_EQ("NibController", controller->nibName());
    // The view, and so the outlets, load on first use.
    EXPECT_EQ(nullptr, controller->titleLabel.lock());
    const auto view = controller->view();
    ASSERT_NE(nullptr, controller->titleLabel.lock());
    EXPECT_EQ(view.get(), controller->titleLabel.lock()->superview());
    // The view keeps the size the nib gave it.
    EXPECT_EQ(CGSizeMake(375, 667), view->bounds().size);
}
