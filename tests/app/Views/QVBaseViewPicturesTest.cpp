/*
 * Picture tests that render the shared base views and check sample pixels for expected colours.
 * The suite runs once for each device profile in the picture list. One test checks that the
 * content-status overlay places its mark, its message and its top divider correctly. The other
 * lays out a header, a tile cell, a float-label field on a white card and a search field, then
 * checks that each shows its text colour.
 */
#include <gtest/gtest.h>

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVBaseCollectionViewCell.h"
#include "app/Views/QVContentStatusView.h"
#include "app/Views/QVHeaderDividerView.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/ui/FloatLabelTextField.h"
#include "tests/app/Controllers/ScreenTest.h"

namespace {

// A tile as the app's cells build on the base: a remote image (none here) over its placeholder
// colour, with a title band along its bottom.
class TileCell : public QVBaseCollectionViewCell {
  public:
    // The placeholder view is sized to the whole cell and given no URL, so only its placeholder
    // shows. The band is 40 points high along the bottom, and its title is inset 10 points from
    // the band's sides.
    explicit TileCell(const CGRect& frame) : QVBaseCollectionViewCell(frame) {
        const CGSize size = frame.size;
        image_ =
            std::make_shared<QVPlaceHolderImageView>(CGRectMake(0, 0, size.width, size.height));
        image_->loadImageWithURL(std::nullopt);
        contentView()->addSubview(image_);
        auto band = std::make_shared<UIView>(CGRectMake(0, size.height - 40, size.width, 40));
        band->setBackgroundColor(QVStyleHelper::showDetailsBackgroundColour());
        contentView()->addSubview(band);
        title = std::make_shared<UILabel>(CGRectMake(10, 11, size.width - 20, 18));
        title->setAttributedText(
            QVStyleHelper::applyTextStyle(QVTextStyle::OverlayCaption, "Episode 4: Low Tide"));
        band->addSubview(title);
    }

    std::shared_ptr<UILabel> title;

  private:
    std::shared_ptr<QVPlaceHolderImageView> image_;
};

class QVBaseViewPicturesTest : public lumora::test::PicturesTest {};

TEST_P(QVBaseViewPicturesTest, TheStatusOverlayCentresItsMarkAndMessage) {
    const auto overlay = QVContentStatusView::initWithSuperview(*window, 64);
    const CGBitmap bitmap = picture("content-status");

    const CGRect frame = overlay->frame();
    // The bitmap has two pixels per point, so the overlay's width in points is its horizontal
    // centre in pixels. The sample is taken 18 points above the overlay's vertical centre, with a
    // tolerance of 12 per channel.
    EXPECT_TRUE(pixelNear(bitmap, static_cast<int>(frame.size.width),
                          static_cast<int>((frame.origin.y + frame.size.height / 2 - 18) * 2),
                          {255, 0, 79, 255}, 12));
    const auto message = overlay->subviews().front()->subviews();
    bool messageShows = false;
    // The message label is found by its accessibility identifier among the children of the
    // overlay's first subview. It must have a non-zero height and show white pixels.
    for (const auto& view : message) {
        if (view->accessibilityIdentifier == "contentStatus.message") {
            messageShows = anyIn(bitmap, *view, white);
            EXPECT_GT(view->frame().size.height, 0);
        }
    }
    EXPECT_TRUE(messageShows);
    // The divider along the overlay's top edge.
    EXPECT_TRUE(pixelNear(bitmap, 10, 129, {0x36, 0x36, 0x36, 255}, 6));
}

TEST_P(QVBaseViewPicturesTest, AHeaderATileAndStyledFieldsReadClearly) {
    const CGFloat indent = QVStyleHelper::dashboardTitlesIndent();
    const auto header = QVBaseView::make<QVHeaderDividerView>(CGRectMake(0, 20, width(), 44));
    header->setTitle("Up next");
    window->addSubview(header);

    // The tile is indented on both sides, but never wider than 360 points, so it keeps its shape
    // on wide devices.
    const CGFloat tileWidth = std::min<CGFloat>(width() - 2 * indent, 360);
    const auto tile = std::make_shared<TileCell>(CGRectMake(indent, 80, tileWidth, 200));
    window->addSubview(tile);

    const auto card = std::make_shared<UIView>(CGRectMake(0, 300, width(), 120));
    card->setBackgroundColor(QVStyleHelper::whiteColor());
    window->addSubview(card);
    // The field's width is also capped, at 420 points. The divider beneath it reuses the field's
    // width so it lines up with the field.
    const auto field = std::make_shared<FloatLabelTextField>(
        CGRectMake(indent + 8, 30, std::min<CGFloat>(width() - 2 * indent - 16, 420), 50));
    QVStyleHelper::applyFloatLabelStyleToField(*field);
    field->setPlaceholder("Email address");
    field->setText("someone@example.com");
    field->setNeedsLayout();
    card->addSubview(field);
    const auto line =
        std::make_shared<UIView>(CGRectMake(indent + 8, 82, field->frame().size.width, 1));
    line->setBackgroundColor(QVStyleHelper::dashboardDividerColor());
    card->addSubview(line);

    const auto search =
        std::make_shared<UITextField>(CGRectMake(indent, 440, width() - 2 * indent, 44));
    QVStyleHelper::applySearchTextFieldStyle(*search);
    search->setTextColor(QVStyleHelper::whiteColor());
    search->setText("harbour");
    window->addSubview(search);

    const CGBitmap bitmap = picture("base-views");
    // Each check looks for the colour named anywhere in that view's area of the bitmap.
    EXPECT_TRUE(anyIn(bitmap, *header->titleLabel.lock(), pink));
    EXPECT_TRUE(anyIn(bitmap, *tile->title, white));
    EXPECT_TRUE(anyIn(bitmap, *field, navy));
    EXPECT_TRUE(anyIn(bitmap, *search, white));
}

// Instantiates every test above once for each device, named by that device.
INSTANTIATE_TEST_SUITE_P(Devices, QVBaseViewPicturesTest, lumora::test::pictureDevices(),
                         lumora::test::pictureDeviceName);

}  // namespace
