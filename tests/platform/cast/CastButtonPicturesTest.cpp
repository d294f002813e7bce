#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/cast/CastButton.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/render/CairoBitmap.h"
#include "platform/ui/render/LayerSnapshot.h"
#include "platform/ui/render/UIRenderer.h"
#include "tests/platform/cast/CastScenario.h"
#include "tests/platform/ui/render/PixelTesting.h"

namespace lumora::test {
namespace {

class CastButtonPicturesTest : public CastScenario {
  protected:
    CastButtonPicturesTest() { UIRenderer::install(); }
    ~CastButtonPicturesTest() override { TextLayoutEngine::install(nullptr); }
};

// White on the player's dark bar: the glyph's outline while idle, its screen filled in session.
TEST_F(CastButtonPicturesTest, TheGlyphIsOutlinedWhenIdleAndFilledWhileCasting) {
    const auto bar = std::make_shared<UIView>(CGRect{{0, 0}, {100, 44}});
    bar->setBackgroundColor(UIColor::colorWithWhite(0.1, 1));
    const auto idle = CastButton::make({{0, 0}, {44, 44}});
    const auto casting = CastButton::make({{56, 0}, {44, 44}});
    for (const auto& button : {idle, casting}) {
        button->setTintColor(UIColor::whiteColor());
        bar->addSubview(button);
    }
    connect();
    idle->setSelected(false);

    const auto bitmap = LayerSnapshot::bitmapOfLayer(*bar->layer(), 2);
    if (const char* folder = std::getenv("LUMORA_PICTURES_DIR")) {
        CairoBitmap::writePNG(bitmap, std::filesystem::path(folder) / "cast-button.png");
    }
    EXPECT_TRUE(casting->isSelected());
    // The middle of the screen: empty while idle, white while casting.
    EXPECT_LT(pixelAt(bitmap, 44, 40).red, 60);
    EXPECT_GT(pixelAt(bitmap, 56 * 2 + 44, 40).red, 200);
    // The top edge of the screen is drawn in both.
    const int top = static_cast<int>((44 - 26.4 * 0.75) / 2 * 2);
    EXPECT_GT(pixelAt(bitmap, 44, top).red, 150);
    EXPECT_GT(pixelAt(bitmap, 56 * 2 + 44, top).red, 150);
}

}  // namespace
}  // namespace lumora::test
