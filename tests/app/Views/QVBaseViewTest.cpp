/*
 * Tests for QVBaseView and the base cells: loading and embedding a view's nib, and how the base
 * classes build reuse identifiers. Nib loading is tried under the view's nib name, then under its
 * class name. Only the first top-level view is embedded, at the owner's size, and only once. The
 * fixture registers test nibs that count their loads, hand the owner a label, or return nothing.
 * It unregisters them afterwards so they do not reach other tests. Further tests check the header
 * divider's layout and style, and how the status overlay covers its superview.
 */
#include <gmock/gmock.h>

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVBaseCollectionReusableView.h"
#include "app/Views/QVBaseCollectionViewCell.h"
#include "app/Views/QVBaseTableViewCell.h"
#include "app/Views/QVBaseView.h"
#include "app/Views/QVContentStatusView.h"
#include "app/Views/QVHeaderDividerView.h"
#include "app/Views/QVNibs.h"
#include "app/Views/QVReuseIdentifier.h"
#include "platform/ui/UILabel.h"
#include "tests/platform/foundation/LogCapture.h"
#include "tests/platform/ui/UITestEnvironment.h"

namespace {

using namespace lumora::test;

// A view of a nib the test registers, counting what it hears.
class BadgeView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;

    // nibNameAnswer lets each test pick the name the view asks for, including one with no
    // registered nib.
    std::string nibName() const override { return nibNameAnswer; }
    // Records each view the base embeds, so a test can check that only one view was embedded.
    void didEmbedView(UIView& view) override { embedded.push_back(&view); }

    std::string nibNameAnswer = "BadgeView";
    std::vector<UIView*> embedded;
    std::weak_ptr<UILabel> label;

    using QVBaseView::_commonInit;
};

// Has no nib of either name.
class NiblessView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;
};

class QVBaseViewTest : public UITest {
  protected:
    QVBaseViewTest() {
        // The loader returns two top-level views, so the tests can show that the second is not
        // embedded. It sets the owner's label only when the owner is a BadgeView.
        UINib::registerNib("BadgeView", [this](UINibLoading& loading) {
            ++loads;
            auto content = loading.make<UIView>(CGRectMake(0, 0, 100, 20));
            auto label = loading.make<UILabel>();
            content->addSubview(label);
            if (const auto owner = loading.owner<BadgeView>()) {
                owner->label = label;
            }
            return std::vector<std::shared_ptr<NSObject>>{content, loading.make<UIView>()};
        });
        UINib::registerNib("EmptyNib",
                           [](UINibLoading&) { return std::vector<std::shared_ptr<NSObject>>{}; });
        QVRegisterNibs();
    }
    ~QVBaseViewTest() override {
        UINib::unregisterNib("BadgeView");
        UINib::unregisterNib("EmptyNib");
    }

    int loads = 0;
};

// make has already initialised the view, so calling _commonInit again must not load the nib a
// second time. The nib's 100 × 20 content view is resized to the owner's 240 × 32.
TEST_F(QVBaseViewTest, EmbedsTheFirstViewOfItsNibOnceAtItsOwnSize) {
    const auto view = QVBaseView::make<BadgeView>(CGRectMake(0, 0, 240, 32));
    view->_commonInit();

    EXPECT_EQ(loads, 1);
    ASSERT_EQ(view->subviews().size(), 1u);
    const auto& content = view->subviews().front();
    EXPECT_EQ(content->frame(), CGRectMake(0, 0, 240, 32));
    EXPECT_THAT(view->embedded, testing::ElementsAre(content.get()));
    ASSERT_NE(view->label.lock(), nullptr);
    EXPECT_TRUE(view->label.lock()->isDescendantOfView(view.get()));
    EXPECT_TRUE(view->hasBeenInitialised());
}

// make_shared skips the make step, so _commonInit runs here for the first time. "NoSuchNib" is not
// registered, so the class name is tried and the BadgeView nib loads once.
TEST_F(QVBaseViewTest, ANibNameWithoutANibFallsBackToTheClassName) {
    auto view = std::make_shared<BadgeView>(CGRectMake(0, 0, 50, 50));
    view->nibNameAnswer = "NoSuchNib";
    view->_commonInit();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(view->subviews().size(), 1u);
}

// Having no nib is logged under the class name. It leaves the view with no subviews, yet the view
// still counts as initialised. An empty nib behaves the same way and does not call didEmbedView.
TEST_F(QVBaseViewTest, AMissingOrEmptyNibLeavesAnEmptyViewAndStillCountsAsInitialised) {
    LogCapture log;
    const auto nibless = QVBaseView::make<NiblessView>(CGRectMake(0, 0, 50, 50));
    EXPECT_THAT(log.text(), testing::HasSubstr("NiblessView"));
    EXPECT_TRUE(nibless->subviews().empty());
    EXPECT_TRUE(nibless->hasBeenInitialised());

    auto empty = std::make_shared<BadgeView>();
    empty->nibNameAnswer = "EmptyNib";
    empty->_commonInit();
    EXPECT_TRUE(empty->subviews().empty());
    EXPECT_TRUE(empty->embedded.empty());
    EXPECT_TRUE(empty->hasBeenInitialised());
}

// A badge made with makeInNib while another nib is loading already holds its own content at that
// point.
TEST_F(QVBaseViewTest, AViewPlacedInAnotherNibHasItsOwnNibBeforeItAwakes) {
    UINib::registerNib("Outer", [](UINibLoading& loading) {
        auto content = loading.make<UIView>(CGRectMake(0, 0, 300, 100));
        auto badge = QVBaseView::makeInNib<BadgeView>(loading, CGRectMake(10, 10, 80, 20));
        EXPECT_EQ(badge->subviews().size(), 1u);
        content->addSubview(badge);
        return std::vector<std::shared_ptr<NSObject>>{content};
    });
    const auto loaded = UINib::loadNibNamed("Outer", nullptr);
    UINib::unregisterNib("Outer");
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(loaded.firstView()->subviews().size(), 1u);
}

// After layout, the embedded content matches the header's 375 × 44 frame. The one-point divider
// sits on the bottom edge, with its bottom at 44.
TEST_F(QVBaseViewTest, AnEmbeddedNibFollowsItsOwnersSize) {
    const auto header = QVBaseView::make<QVHeaderDividerView>();
    header->setFrame(CGRectMake(0, 0, 375, 44));
    header->layoutIfNeeded();
    ASSERT_EQ(header->subviews().size(), 1u);
    EXPECT_EQ(header->subviews().front()->frame(), CGRectMake(0, 0, 375, 44));
    const auto divider = header->dividerView.lock();
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(CGRectGetMaxY(divider->frame()), 44);
    EXPECT_EQ(divider->frame().size.height, 1);
}

TEST_F(QVBaseViewTest, TheHeaderDividerShowsItsTitleInTheHeaderStyle) {
    const auto header = QVBaseView::make<QVHeaderDividerView>(CGRectMake(0, 0, 320, 44));
    header->setTitle("Up next");
    const auto title = header->titleLabel.lock();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->attributedText());
    EXPECT_EQ(title->attributedText()->string(), "Up next");
    // Compares the title's attributes at the first character with the section header style's
    // attributes.
    EXPECT_TRUE(title->attributedText()->attributesAtIndex(0).isEqual(
        QVStyleHelper::applyTextStyle(QVTextStyle::SectionHeader, "Up next").attributesAtIndex(0)));
    EXPECT_EQ(header->dividerView.lock()->backgroundColor(), QVStyleHelper::dividerColor());
}

// The overlay starts 64 points down and fills the rest of the superview, so it is 667 − 64 = 603
// points high. After a resize to 1024 × 768 it is 768 − 64 = 704 points high, and its single
// subview fills it.
TEST_F(QVBaseViewTest, TheStatusOverlayCoversItsSuperviewBelowTheTopSpacing) {
    const auto screen = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    const auto overlay = QVContentStatusView::initWithSuperview(*screen, 64);
    EXPECT_EQ(overlay->superview(), screen.get());
    EXPECT_EQ(overlay->headerHeight, 64);
    EXPECT_TRUE(overlay->clipsToBounds());
    EXPECT_FALSE(overlay->translatesAutoresizingMaskIntoConstraints);

    screen->layoutIfNeeded();
    EXPECT_EQ(overlay->frame(), CGRectMake(0, 64, 375, 603));
    screen->setFrame(CGRectMake(0, 0, 1024, 768));
    screen->layoutIfNeeded();
    EXPECT_EQ(overlay->frame(), CGRectMake(0, 64, 1024, 704));
    ASSERT_EQ(overlay->subviews().size(), 1u);
    EXPECT_EQ(overlay->subviews().front()->frame(), CGRectMake(0, 0, 1024, 704));
}

class MyCollectionCell : public QVBaseCollectionViewCell {};
class MyTableCell : public QVBaseTableViewCell {};
class MyHeader : public QVBaseCollectionReusableView {};

// The identifier is the class name of the actual object, even when the cell is reached through a
// base-class pointer.
TEST_F(QVBaseViewTest, EachCellClassIsReusedUnderItsOwnClassName) {
    EXPECT_EQ(QVReuseIdentifier<MyCollectionCell>(), "MyCollectionCell");
    EXPECT_EQ(QVReuseIdentifier<QVBaseCollectionViewCell>(), "QVBaseCollectionViewCell");
    EXPECT_EQ(MyCollectionCell().reuseIdentifier(), "MyCollectionCell");
    EXPECT_EQ(MyTableCell().reuseIdentifier(), "MyTableCell");
    EXPECT_EQ(MyHeader().reuseIdentifier(), "MyHeader");
    const std::shared_ptr<QVBaseCollectionViewCell> asBase = std::make_shared<MyCollectionCell>();
    EXPECT_EQ(asBase->reuseIdentifier(), "MyCollectionCell");
}

}  // namespace
