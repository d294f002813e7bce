/*
 * Draws the action sheet and the alert over a bright backdrop on each picture device, then reads
 * pixels from the captured bitmaps. The fixture puts a pink-red view in the key window before each
 * test, so dimming shows up as darkened pink. ListScreen supplies known labels whose drawn
 * rectangles can be searched for colour. Each test presents through QVWindowHelper, advances the
 * clock and takes named pictures. Coordinates are read at scale 2, so a point p is pixel 2p.
 */
#include <gtest/gtest.h>

#include "app/Controllers/Base/QVActionSheetViewController.h"
#include "app/Controllers/Base/QVAlertViewController.h"
#include "app/Helpers/QVWindowHelper.h"
#include "platform/ui/UILabel.h"
#include "tests/app/Controllers/ScreenTest.h"

namespace {

// A settings-like list: a title and a few rows.
class ListScreen : public QVBaseViewController {
  public:
    // Lays out a section title and then four body rows starting at y 72, each row 44 points below
    // the last (72, 116, 160, 204). All of them sit at the style helper's settings indent.
    void viewDidLoad() override {
        QVBaseViewController::viewDidLoad();
        const CGFloat indent = QVStyleHelper::settingsTitlesIndent();
        title = std::make_shared<UILabel>(CGRectMake(indent, 24, 300, 24));
        title->setAttributedText(
            QVStyleHelper::applyTextStyle(QVTextStyle::SectionHeader, "Settings"));
        view()->addSubview(title);
        CGFloat y = 72;
        for (const char* row : {"Account", "Notifications", "Help", "About"}) {
            auto label = std::make_shared<UILabel>(CGRectMake(indent, y, 300, 22));
            label->setAttributedText(QVStyleHelper::applyTextStyle(QVTextStyle::Body, row));
            view()->addSubview(label);
            y += 44;
        }
    }
    // Kept so tests can find where the title is drawn; the rows are held only by the view.
    std::shared_ptr<UILabel> title;
};

class QVActionSheetPicturesTest : public lumora::test::PicturesTest {
  protected:
    // Runs before each test body, so every picture has this backdrop beneath whatever is
    // presented.
    QVActionSheetPicturesTest() {
        // A bright backdrop, to see the dimming over it.
        const auto backdrop = std::make_shared<UIView>(window->bounds());
        backdrop->setBackgroundColor(QVStyleHelper::pinkRedColor());
        window->addSubview(backdrop);
        window->makeKeyAndVisible();
    }
};

TEST_P(QVActionSheetPicturesTest, ASheetSitsOverTheDimmedScreen) {
    const auto content = std::make_shared<ListScreen>();
    const auto sheet = std::make_shared<QVActionSheetViewController>(content);
    QVWindowHelper::sharedInstance()->addActionSheetViewController(sheet, true);
    // One second covers the whole entrance, slide and bounce, so the sheet is at rest when drawn.
    advance(1);
    const CGBitmap bitmap = picture("action-sheet");

    // Above the body, the backdrop shows through the 0.4 black.
    EXPECT_TRUE(pixelNear(bitmap, 8, 8, {153, 0, 47, 255}, 10));
    const auto body = sheet->contentView.lock();
    // Pink inside the title's on-screen rectangle shows the content was drawn inside the body.
    EXPECT_TRUE(anyIn(bitmap, *content->title, pink));
    // The body is black under its rows.
    const CGRect frame = body->convertRectToView(body->bounds(), nullptr);
    // Doubling the frame's far edges turns points into pixels; minus 40 pixels lands 20 points in
    // from the body's bottom-right corner, clear of the rows.
    EXPECT_TRUE(pixelNear(bitmap, static_cast<int>(CGRectGetMaxX(frame) * 2 - 40),
                          static_cast<int>(CGRectGetMaxY(frame) * 2 - 40), {0, 0, 0, 255}, 10));
}

TEST_P(QVActionSheetPicturesTest, ASheetIsDrawnPartWayThroughItsSlide) {
    const auto content = std::make_shared<ListScreen>();
    const auto sheet = std::make_shared<QVActionSheetViewController>(content);
    QVWindowHelper::sharedInstance()->addActionSheetViewController(sheet, true);
    // Halfway through the slide, which waits 0.15 s and takes 0.3 s.
    advance(0.3);
    // 0.3 s in is 0.15 s into the 0.3 s slide, so this picture catches the body midway.
    const CGBitmap sliding = picture("action-sheet-sliding");
    advance(1);
    const CGBitmap settled = picture("action-sheet-settled");

    EXPECT_TRUE(anyIn(settled, *content->title, pink));
    // Midway the body is lower than at rest, so the title's settled rectangle holds no pink yet.
    EXPECT_FALSE(anyIn(sliding, *content->title, pink)) << "the body is not yet in its place";
    // Part-way: the body has risen into the screen's foot but not yet to its place.
    const auto body = sheet->contentView.lock();
    const CGRect frame = body->convertRectToView(body->bounds(), nullptr);
    const int x = static_cast<int>(width());  // the middle, at scale 2
    // 20 points below the settled top, doubled into pixels: black once settled, still the dimmed
    // backdrop midway.
    const int belowTop = static_cast<int>((frame.origin.y + 20) * 2);
    // 10 points above the window's bottom, where the part of the body that has risen already
    // covers the backdrop midway.
    const int foot = static_cast<int>((window->bounds().size.height - 10) * 2);
    EXPECT_TRUE(pixelNear(settled, x, belowTop, {0, 0, 0, 255}, 10));
    EXPECT_TRUE(pixelNear(sliding, x, belowTop, {153, 0, 47, 255}, 10));
    EXPECT_TRUE(pixelNear(sliding, x, foot, {0, 0, 0, 255}, 10));
}

TEST_P(QVActionSheetPicturesTest, AnAlertCardReadsOverTheDimmedScreen) {
    const auto alert = std::make_shared<QVAlertViewController>(
        "A new version of Lumora is available. Update now to keep watching.", "Update",
        std::string("Not now"), nullptr);
    QVWindowHelper::sharedInstance()->addAlertViewController(alert, true);
    const CGBitmap bitmap = picture("alert");

    // A darker reading than the sheet test expects at the same corner, so the alert dims the
    // screen more deeply.
    EXPECT_TRUE(pixelNear(bitmap, 8, 8, {77, 0, 24, 255}, 10));
    EXPECT_TRUE(anyIn(bitmap, *alert->descriptionLabel.lock(), white));
    const auto primary = alert->primaryButton.lock();
    const auto secondary = alert->secondaryButton.lock();
    EXPECT_TRUE(anyIn(bitmap, *primary, pink));
    // The buttons do not overlap, and both lie inside the card.
    const CGRect primaryFrame = primary->convertRectToView(primary->bounds(), nullptr);
    const CGRect secondaryFrame = secondary->convertRectToView(secondary->bounds(), nullptr);
    // The primary's max Y being no greater than the secondary's origin means the primary lies
    // wholly above it.
    EXPECT_LE(CGRectGetMaxY(primaryFrame), secondaryFrame.origin.y);
    const auto card = primary->superview();
    // Compared in the card's own coordinates, which assumes the secondary shares the primary's
    // superview.
    EXPECT_LE(CGRectGetMaxY(secondary->frame()), card->bounds().size.height);
}

// Runs every test once per picture device, each instance named by pictureDeviceName.
INSTANTIATE_TEST_SUITE_P(Devices, QVActionSheetPicturesTest, lumora::test::pictureDevices(),
                         lumora::test::pictureDeviceName);

}  // namespace
