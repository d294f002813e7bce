#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UISlider.h"

// The player's progress slider: a 4-point track, played in the accent colour and remaining in the
// track colour, with a tick at each ad break (a fraction of the duration).
class QVPlayerScrubber : public UISlider {
  public:
    static constexpr CGFloat kTrackHeight = 4;
    static constexpr CGFloat kTickWidth = 2;

    using UISlider::UISlider;

    const std::vector<double>& tickMarkPercentages() const { return tickMarkPercentages_; }
    // Fractions outside 0..1 are clamped; values that are not numbers are left out.
    void setTickMarkPercentages(std::vector<double> percentages);

    // The ticks of `cuePointTimes` on a video of `duration` seconds: none when the duration is
    // not a positive number.
    static std::vector<double> tickMarksForCuePoints(const std::vector<double>& cuePointTimes,
                                                     double duration);

    CGRect trackRectForBounds(const CGRect& bounds) const override;
    void drawRect(const CGRect& rect, CGContext& context) override;

  private:
    std::vector<double> tickMarkPercentages_;

    std::shared_ptr<UIImage> _trackImage(CGFloat width, const UIColor& color) const;
};
