#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UISystemSheet.h"

namespace lumora::test {

// Where the sheet's card and dimming are drawn now: the card's top edge in the window, and the
// dimming's opacity.
struct SheetFrame {
    CGFloat cardTop;
    float dimming;
};

inline SheetFrame drawnSheetFrame(UISystemSheet& sheet) {
    std::shared_ptr<UIView> card, dimming;
    for (const auto& view : sheet.subviews()) {
        if (view->accessibilityIdentifier == sheet.accessibilityIdentifier + ".card") {
            card = view;
        } else if (view->accessibilityIdentifier == sheet.accessibilityIdentifier + ".dimming") {
            dimming = view;
        }
    }
    if (!card || !dimming) {
        ADD_FAILURE() << "no card or dimming in " << sheet.accessibilityIdentifier;
        return {0, 0};
    }
    const auto drawn = card->layer()->presentation();
    return {CGPointApplyAffineTransform({0, 0}, drawn.transformToSuperlayer()).y,
            dimming->layer()->presentation().opacity};
}

inline bool isOnScreen(const std::shared_ptr<UISystemSheet>& sheet) {
    const auto windows = UIApplication::sharedApplication().windows();
    return std::find(windows.begin(), windows.end(), sheet) != windows.end();
}

// The sheet `open` shows slides up from the bottom edge as the screen dims; `close` sends it back
// down, its window staying until the card is out of sight. Both ways the frames half way through
// show the card between the edge and its place.
inline void expectSheetSlidesUpAndDown(ManualClockScope& clock, const std::function<void()>& open,
                                       const std::function<void()>& close) {
    open();
    ASSERT_EQ(UISystemSheet::presentedSheets().size(), 1u);
    const auto sheet = UISystemSheet::presentedSheets().front();
    const CGFloat edge = sheet->bounds().size.height;
    const auto start = drawnSheetFrame(*sheet);
    EXPECT_GE(start.cardTop, edge) << "it starts below the bottom edge";
    EXPECT_EQ(start.dimming, 0);
    clock.advance(UISystemSheet::kSlideDuration / 2);
    const auto rising = drawnSheetFrame(*sheet);
    clock.advance(UISystemSheet::kSlideDuration / 2);
    const auto shown = drawnSheetFrame(*sheet);
    EXPECT_LT(shown.cardTop, rising.cardTop);
    EXPECT_LT(rising.cardTop, edge) << "part-way up";
    EXPECT_GT(rising.dimming, 0);
    EXPECT_LT(rising.dimming, 1);
    EXPECT_EQ(shown.dimming, 1);

    close();
    EXPECT_TRUE(UISystemSheet::presentedSheets().empty()) << "it answers nothing more at once";
    EXPECT_TRUE(isOnScreen(sheet));
    clock.advance(UISystemSheet::kSlideDuration / 2);
    const auto falling = drawnSheetFrame(*sheet);
    EXPECT_GT(falling.cardTop, shown.cardTop) << "part-way down";
    EXPECT_LT(falling.cardTop, edge);
    EXPECT_GT(falling.dimming, 0);
    EXPECT_LT(falling.dimming, 1);
    EXPECT_TRUE(isOnScreen(sheet));
    clock.advance(UISystemSheet::kSlideDuration / 2);
    RunLoop::main().drain();
    EXPECT_FALSE(isOnScreen(sheet));
}

}  // namespace lumora::test
