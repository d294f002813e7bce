/*
 * Builds a phone-sized show page from labels, image views, buttons and plain views, writes it to a
 * PNG at scale 2 and reads the PNG back to check that each part shows the colour it was styled
 * with. The helpers turn hex colours, fonts and line heights into attributed strings and one-point
 * images, and add each view to its superview while keeping its concrete type. The fixture keeps
 * the views whose positions the test needs. The checks turn those views' rectangles into window
 * coordinates, because frames of views nested in the header, hero or row are relative to their
 * superview.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DeviceProfile.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render/CairoBitmap.h"
#include "platform/ui/render/ScreenSnapshot.h"
#include "platform/ui/render/UIGraphics.h"
#include "platform/ui/render/UIRenderer.h"
#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace {

using namespace lumora::test;

// Splits 0xRRGGBB into three bytes, each divided by 255; for example 0xff004f gives red 1, green 0
// and blue 79/255, about 0.31.
std::shared_ptr<UIColor> hex(std::uint32_t rgb, CGFloat alpha = 1) {
    return UIColor::colorWithRed(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                                 (rgb & 0xff) / 255.0, alpha);
}

// Setting the minimum and maximum line height to the same value fixes every line at that height,
// and tail truncation keeps overlong text inside the label.
NSAttributedString styled(const std::string& text, const std::string& face, CGFloat size,
                          std::shared_ptr<UIColor> colour, CGFloat lineHeight,
                          NSTextAlignment alignment = NSTextAlignment::Natural) {
    NSParagraphStyle paragraph;
    paragraph.minimumLineHeight = paragraph.maximumLineHeight = lineHeight;
    paragraph.alignment = alignment;
    paragraph.lineBreakMode = NSLineBreakMode::ByTruncatingTail;
    NSTextAttributes attributes;
    attributes.font = UIFont::fontWithName(face, size);
    attributes.foregroundColor = std::move(colour);
    attributes.paragraphStyle = paragraph;
    return NSAttributedString(text, attributes);
}

// Makes a 1x1 image at scale 1 filled with one colour, for use as a button background that
// stretches to the button's size; the begin and end calls must pair so no image context is left
// current.
std::shared_ptr<UIImage> onePointImage(const std::shared_ptr<UIColor>& colour) {
    UIGraphicsBeginImageContextWithOptions({1, 1}, false, 1);
    UIGraphicsGetCurrentContext()->fillRect({{0, 0}, {1, 1}}, *colour);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

// Returns the same pointer it was given, still of its concrete type, so a caller can add a view
// and keep a typed handle in one expression.
template <class View>
std::shared_ptr<View> add(const std::shared_ptr<UIView>& superview, std::shared_ptr<View> view) {
    superview->addSubview(view);
    return view;
}

std::shared_ptr<UILabel> label(const std::shared_ptr<UIView>& superview, const CGRect& frame,
                               const NSAttributedString& text) {
    auto view = add(superview, std::make_shared<UILabel>(frame));
    view->setAttributedText(text);
    return view;
}

// Every button gets an 18-point title font here; a caller that wants another size must set it
// after this returns, as the primary button does.
std::shared_ptr<UIButton> button(const std::shared_ptr<UIView>& superview, const CGRect& frame,
                                 const std::string& title, std::shared_ptr<UIColor> titleColour,
                                 std::shared_ptr<UIImage> background) {
    auto view = add(superview, std::make_shared<UIButton>(frame));
    view->setTitle(title, UIControlStateNormal);
    view->setTitleColor(std::move(titleColour), UIControlStateNormal);
    view->titleLabel()->setFont(UIFont::fontWithName("Gilroy-SemiBold", 18));
    view->setBackgroundImage(std::move(background), UIControlStateNormal);
    return view;
}

}  // namespace

// A show page as the app styles it: logo and header icons, a hero title, a pink section header,
// an episode row with its play button, details and progress, and the primary and secondary
// buttons. Drawn to a PNG and checked where its parts must show.
class StyledSceneTest : public testing::Test {
  protected:
    // Order matters: the renderer, a fresh application and the phone profile are installed before
    // any view exists, so the window and its text are laid out against them.
    void SetUp() override {
        UIRenderer::install();
        UIApplication::resetSharedApplication();
        DeviceProfile::install(DeviceProfile::phone());
        // 375 by 667 points; written at scale 2 it becomes the 750 by 1334 pixel picture that the
        // test checks.
        window_ = std::make_shared<UIWindow>(CGRect{{0, 0}, {375, 667}});
        window_->setBackgroundColor(UIColor::blackColor());
        const auto root = std::static_pointer_cast<UIView>(window_);

        const auto header = add(root, std::make_shared<UIView>(CGRect{{0, 0}, {375, 64}}));
        // A header that is 85% black over a black window still reads as black, so only the logo
        // and icons stand out in it.
        header->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.85));
        logo_ = add(header, std::make_shared<UIImageView>(UIImage::imageNamed("img_logo")));
        logo_->setFrame({{15, 24}, {152, 30}});
        add(header, std::make_shared<UIImageView>(UIImage::imageNamed("ic_search")))
            ->setFrame({{290, 27}, {24, 24}});
        add(header, std::make_shared<UIImageView>(UIImage::imageNamed("ic_settings")))
            ->setFrame({{330, 27}, {24, 24}});
        // A one-point hairline on the header's bottom row, at y 63 of its 64 points.
        add(header, std::make_shared<UIView>(CGRect{{0, 63}, {375, 1}}))
            ->setBackgroundColor(hex(0x363636));

        const auto hero = add(root, std::make_shared<UIView>(CGRect{{0, 64}, {375, 200}}));
        hero->setBackgroundColor(hex(0x202020));
        add(hero, std::make_shared<UIImageView>(UIImage::imageNamed("btn_play")))
            ->setFrame({{155, 28}, {64, 64}});
        // The hero's bottom 80 points are darkened at 46% opacity so the white title and subtitle
        // drawn over it stay readable.
        add(hero, std::make_shared<UIView>(CGRect{{0, 120}, {375, 80}}))
            ->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.46));
        // Frame is in the hero's coordinates, so the hero title sits at y 64 + 130 = 194 in the
        // window; the test converts its bounds instead of reading the frame.
        heroTitle_ = label(hero, {{15, 130}, {345, 34}},
                           styled("The Harbour", "Gilroy-Medium", 28, UIColor::whiteColor(), 34));
        label(
            hero, {{15, 166}, {345, 22}},
            styled("New episodes every Thursday", "Gilroy-Medium", 15, UIColor::whiteColor(), 22));

        section_ = label(root, {{15, 280}, {345, 24}},
                         styled("Latest episodes", "Gilroy-SemiBold", 18, hex(0xff004f), 24));

        const auto row = add(root, std::make_shared<UIView>(CGRect{{0, 312}, {375, 76}}));
        play_ = add(row, std::make_shared<UIButton>(CGRect{{15, 20}, {36, 36}}));
        play_->setImage(UIImage::imageNamed("btn_play_normal"), UIControlStateNormal);
        label(row, {{63, 12}, {297, 21}},
              styled("Episode 4: Low Tide", "HelveticaNeueLT-MediumCond", 18, UIColor::whiteColor(),
                     21));
        label(row, {{63, 35}, {297, 18}},
              styled("45 min  ·  Drama  ·  Series 2", "Gilroy-SemiBold", 13, hex(0x7b7b7b), 18));
        // The progress track and its fill share an origin; the fill is added later, so it draws
        // over the first 180 of the track's 297 points.
        add(row, std::make_shared<UIView>(CGRect{{63, 60}, {297, 3}}))
            ->setBackgroundColor(hex(0xb2b2b3, 0.4));
        add(row, std::make_shared<UIView>(CGRect{{63, 60}, {180, 3}}))
            ->setBackgroundColor(hex(0xff004f));
        add(row, std::make_shared<UIView>(CGRect{{15, 75}, {345, 1}}))
            ->setBackgroundColor(hex(0x363636));

        // Cap insets of 60 on the right keep that part of the background image at its own width
        // and stretch the rest across the 345-point button.
        primary_ =
            button(root, {{15, 410}, {345, 50}}, "Watch latest episode", UIColor::whiteColor(),
                   UIImage::imageNamed("btn_primary_normal")
                       ->resizableImageWithCapInsets(UIEdgeInsetsMake(0, 0, 0, 60),
                                                     UIImageResizingMode::Stretch));
        primary_->contentHorizontalAlignment = UIControlContentHorizontalAlignment::Left;
        // A right title inset of 75 keeps the left-aligned title clear of the 60-point fixed part
        // on the right, with 15 points to spare.
        primary_->titleEdgeInsets = UIEdgeInsetsMake(0, 15, 0, 75);
        primary_->titleLabel()->setFont(UIFont::fontWithName("Gilroy-SemiBold", 20));

        secondary_ = button(root, {{15, 480}, {166, 44}}, "Not now", hex(0xff004f),
                            onePointImage(UIColor::blackColor()));
        secondary_->layer()->borderWidth = 1;
        secondary_->layer()->borderColor = hex(0x363636);
        button(root, {{194, 480}, {166, 44}}, "Continue", UIColor::whiteColor(),
               onePointImage(hex(0xff004f)));

        // Layout runs before the test reads title label frames; without it those frames would not
        // yet reflect the title insets and alignment.
        window_->makeKeyAndVisible();
        window_->layoutIfNeeded();
    }

    // Hides the window and resets the shared application and text layout engine so no state from
    // this scene reaches the next test.
    void TearDown() override {
        window_->setHidden(true);
        UIApplication::resetSharedApplication();
        TextLayoutEngine::install(nullptr);
    }

    std::shared_ptr<UIWindow> window_;
    std::shared_ptr<UIImageView> logo_;
    std::shared_ptr<UILabel> heroTitle_;
    std::shared_ptr<UILabel> section_;
    std::shared_ptr<UIButton> play_;
    std::shared_ptr<UIButton> primary_;
    std::shared_ptr<UIButton> secondary_;
};

// Writes the screen at scale 2, decodes the PNG from the file's bytes and requires the doubled
// size before checking any pixel.
TEST_F(StyledSceneTest, DrawsARecognisableScreenToAPNG) {
    TemporaryFolder folder;
    const auto file = folder / "show-page.png";
    ASSERT_TRUE(ScreenSnapshot::writePNGOfScreen(file, 2));
    // LUMORA_PICTURES_DIR keeps a copy to look at.
    if (const char* pictures = std::getenv("LUMORA_PICTURES_DIR")) {
        // Overwrites any earlier copy so the kept picture is always from the latest run.
        std::filesystem::copy_file(file, std::filesystem::path(pictures) / "show-page.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // An unreadable file becomes an empty string, so the bitmapFromPNGData check below catches it
    // rather than a crash here.
    const auto picture = CairoBitmap::bitmapFromPNGData(AtomicFile::read(file).value_or(""));
    ASSERT_TRUE(picture);
    ASSERT_EQ(750, picture->width);
    ASSERT_EQ(1334, picture->height);

    const auto white = [](Pixel p) { return p.red > 240 && p.green > 240 && p.blue > 240; };
    // Matches the 0xff004f pink (255, 0, 79) with room for anti-aliasing and colour rounding.
    const auto pink = [](Pixel p) {
        return p.red > 240 && p.green < 20 && p.blue > 60 && p.blue < 100;
    };
    // The logo sits in a header at the window's origin, so its frame already is in window
    // coordinates.
    EXPECT_TRUE(anyPixelIn(*picture, logo_->frame(), white));
    EXPECT_TRUE(anyPixelIn(*picture, logo_->frame(), pink));  // the triangle in the wordmark's O
    EXPECT_TRUE(
        anyPixelIn(*picture, heroTitle_->convertRectToView(heroTitle_->bounds(), nullptr), white));
    EXPECT_TRUE(anyPixelIn(*picture, section_->frame(), pink));
    // The section title is drawn only in pink, so any white pixel in its frame would mean another
    // colour leaked into it.
    EXPECT_FALSE(anyPixelIn(*picture, section_->frame(), white));
    EXPECT_TRUE(anyPixelIn(*picture, play_->convertRectToView(play_->bounds(), nullptr), white));

    // The primary button: pink across its stretched width, its title in white on the left, the
    // chevron in white within the fixed 60 points on the right.
    const CGRect primary = primary_->frame();
    // Pixel coordinates are points times 2: the button's origin (15, 410) plus 4 gives pixel (38,
    // 828), inside the stretched pink.
    EXPECT_TRUE(pixelNear(*picture, static_cast<int>((primary.origin.x + 4) * 2),
                          static_cast<int>((primary.origin.y + 4) * 2), {255, 0, 79, 255}, 2));
    // 360 - 64 = 296 points, pixel 592: just left of the fixed cap that starts at 300, so the
    // stretched part reaches this far.
    EXPECT_TRUE(pixelNear(*picture, static_cast<int>((CGRectGetMaxX(primary) - 64) * 2),
                          static_cast<int>((primary.origin.y + 4) * 2), {255, 0, 79, 255}, 2));
    EXPECT_TRUE(
        anyPixelIn(*picture,
              primary_->titleLabel()->convertRectToView(primary_->titleLabel()->bounds(), nullptr),
              white));
    // The title frame is in the button's coordinates, so it must end before x = 345 - 60 = 285,
    // where the fixed cap begins.
    EXPECT_LT(CGRectGetMaxX(primary_->titleLabel()->frame()), primary.size.width - 60);
    EXPECT_TRUE(
        anyPixelIn(*picture, {{CGRectGetMaxX(primary) - 40, primary.origin.y + 10}, {20, 30}}, white));

    // The secondary button's background is black, so pink pixels in its title area can come only
    // from the pink title.
    EXPECT_TRUE(anyPixelIn(
        *picture,
        secondary_->titleLabel()->convertRectToView(secondary_->titleLabel()->bounds(), nullptr),
        pink));
}
