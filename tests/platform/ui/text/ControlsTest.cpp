/*
 * Drives UISlider, UIPageControl, UIPickerView and UIActivityIndicatorView by calling their touch
 * methods and setters directly. ControlRecorder is registered as the target of each control's
 * events and writes one line per event into the fixture's Log, and YearPicker logs picker
 * selections into the same Log. Each test can then compare the whole sequence at once.
 * Table-driven tests clear the log and build a fresh control for every case while reusing one
 * recorder.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIPickerView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISlider.h"
#include "tests/platform/ui/text/TextTestSupport.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Gives the log a short word for each touch phase. A value outside the enumeration falls through
// to "?".
const char* phaseName(UITouchPhase phase) {
    switch (phase) {
        case UITouchPhase::Began:
            return "began";
        case UITouchPhase::Moved:
            return "moved";
        case UITouchPhase::Stationary:
            return "stationary";
        case UITouchPhase::Ended:
            return "ended";
        case UITouchPhase::Cancelled:
            return "cancelled";
    }
    return "?";
}

// Writes the control events it is sent to a log; value changes with the touch's phase and the
// slider's value (rounded) or the page.
class ControlRecorder : public NSObject {
  public:
    explicit ControlRecorder(Log& log) : log_(log) {}

    void touchDown() { log_.push_back("touchDown"); }
    void dragInside() { log_.push_back("dragInside"); }
    void dragOutside() { log_.push_back("dragOutside"); }
    void dragExit() { log_.push_back("dragExit"); }
    void upInside() { log_.push_back("upInside"); }
    void upOutside() { log_.push_back("upOutside"); }
    void cancel() { log_.push_back("cancel"); }
    // Takes the phase from the first touch in the event and rounds the value to a whole number, so
    // 49.9 would log as 50.
    void sliderChanged(UISlider* slider, const UIEvent* event) {
        log_.push_back(std::string("changed ") + phaseName(event->allTouches().front().phase) +
                       " " + std::to_string(std::lround(slider->value())));
    }
    void pageChanged(UIPageControl* pageControl) {
        log_.push_back("page " + std::to_string(pageControl->currentPage()));
    }

    // Hooks the recorder to all seven touch events, using the shared handle it gets from sharedAs.
    void listenToTouches(UIControl& control) {
        const auto self = sharedAs<ControlRecorder>();
        control.addTarget(self, &ControlRecorder::touchDown, UIControlEventTouchDown);
        control.addTarget(self, &ControlRecorder::dragInside, UIControlEventTouchDragInside);
        control.addTarget(self, &ControlRecorder::dragOutside, UIControlEventTouchDragOutside);
        control.addTarget(self, &ControlRecorder::dragExit, UIControlEventTouchDragExit);
        control.addTarget(self, &ControlRecorder::upInside, UIControlEventTouchUpInside);
        control.addTarget(self, &ControlRecorder::upOutside, UIControlEventTouchUpOutside);
        control.addTarget(self, &ControlRecorder::cancel, UIControlEventTouchCancel);
    }

  private:
    Log& log_;
};

class ControlsTest : public UITest {
  protected:
    // Declared before recorder, so it is built first. The recorder keeps a reference to it for the
    // whole test.
    Log log;
    std::shared_ptr<ControlRecorder> recorder = std::make_shared<ControlRecorder>(log);
};

// A 228-point slider with a 28-point thumb: the thumb's centre travels from x 14 to x 214.
std::shared_ptr<UISlider> slider() {
    // A maximum of 100 over the 200 points the thumb's centre travels makes each point of travel
    // half a unit of value.
    auto control = std::make_shared<UISlider>(CGRectMake(0, 0, 228, 31));
    control->setMaximumValue(100);
    return control;
}

TEST_F(ControlsTest, DraggingASlidersThumbReportsEachPhase) {
    const auto control = slider();
    recorder->listenToTouches(*control);
    control->addTarget(recorder, &ControlRecorder::sliderChanged, UIControlEventValueChanged);

    // The 2-point gap between finger and thumb centre is kept: moving to 116 puts the centre at
    // 114, and (114 - 14) / 2 = 50.
    control->touchesBegan({16, 15});  // 2 points right of the thumb's centre
    control->touchesMoved({116, 15});
    // This point is far outside the slider. The drag leaves the control, giving dragExit then
    // dragOutside, and the value clamps to 100.
    control->touchesMoved({400, 80});
    control->touchesEnded({400, 80});

    // A continuous slider also sends a value change at touch-down, with value 0 here.
    EXPECT_THAT(log, ElementsAre("touchDown", "changed began 0", "dragInside", "changed moved 50",
                                 "dragExit", "dragOutside", "changed moved 100",
                                 "changed ended 100", "upOutside"));
    EXPECT_EQ(control->value(), 100);
    EXPECT_FALSE(control->isHighlighted());
}

TEST_F(ControlsTest, SliderTouchCases) {
    struct Case {
        const char* name;
        std::function<void(UISlider&)> act;
        std::vector<std::string> expected;
        CGFloat expectedValue;
    };
    const std::vector<Case> cases = {
        {"a touch that misses the thumb moves nothing",
         [](UISlider& s) {
             // At value 0 the thumb spans x 0 to 28, so a touch at 200 misses it and no value
             // change is sent.
             s.touchesBegan({200, 15});
             s.touchesMoved({210, 15});
             s.touchesEnded({210, 15});
         },
         {"touchDown", "dragInside", "upInside"},
         0},
        {"not continuous: one change at the end",
         [](UISlider& s) {
             // When not continuous, the move to 64 sends nothing. Only the end at 114 reports,
             // giving (114 - 14) / 2 = 50.
             s.continuous = false;
             s.touchesBegan({14, 15});
             s.touchesMoved({64, 15});
             s.touchesEnded({114, 15});
         },
         {"touchDown", "dragInside", "changed ended 50", "upInside"},
         50},
        {"not continuous, back where it started: no change",
         [](UISlider& s) {
             s.continuous = false;
             s.touchesBegan({14, 15});
             s.touchesMoved({64, 15});
             // Ending where it began leaves the value at 0, so no change is sent at all.
             s.touchesEnded({14, 15});
         },
         {"touchDown", "dragInside", "upInside"},
         0},
        {"cancelled",
         [](UISlider& s) {
             s.touchesBegan({14, 15});
             // The move to 64 gives 25. The cancel reports that value with a cancelled phase
             // before the cancel event, and the value stays at 25.
             s.touchesMoved({64, 15});
             s.touchesCancelled();
         },
         {"touchDown", "changed began 0", "dragInside", "changed moved 25", "changed cancelled 25",
          "cancel"},
         25},
        {"disabled",
         [](UISlider& s) {
             // A disabled slider sends no events and keeps its value.
             s.setEnabled(false);
             s.touchesBegan({14, 15});
             s.touchesEnded({114, 15});
         },
         {},
         0},
        {"a value set in code is clamped and sends nothing",
         [](UISlider& s) { s.setValue(250); },
         {},
         100},
    };
    // Each case gets a fresh slider, but the recorder is shared, so the log is cleared first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const auto control = slider();
        recorder->listenToTouches(*control);
        control->addTarget(recorder, &ControlRecorder::sliderChanged, UIControlEventValueChanged);
        c.act(*control);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(control->value(), c.expectedValue);
    }
}

TEST_F(ControlsTest, ASlidersThumbImageSetsTheThumbsSize) {
    const auto control = slider();
    // With the 28-point thumb at value 50, the centre is 14 + 100 = 114, and y 15.5 is half the
    // 31-point height.
    EXPECT_EQ(control->thumbCenterForValue(50), CGPointMake(114, 15.5));
    // A 20-pixel bitmap at scale 2 is 10 points wide, so at value 0 the thumb's centre moves to x
    // 5.
    control->setThumbImage(UIImage::imageWithBitmap(CGBitmap(20, 20), 2), UIControlStateNormal);
    EXPECT_EQ(control->thumbCenterForValue(0).x, 5);
    // No highlighted image was set, so the highlighted state falls back to the normal one.
    EXPECT_EQ(control->currentThumbImage(), control->thumbImageForState(UIControlStateHighlighted));
}

TEST_F(ControlsTest, PageControlTapsMoveOnePageTowardsTheTappedSide) {
    struct Case {
        long pages;
        long current;
        CGFloat tapX;
        std::vector<std::string> expected;
        long expectedPage;
    };
    // On a 200-wide control, a tap right of the middle moves forward one page and a tap left of it
    // moves back one. A tap that would leave the range, or any tap on a single-page control, sends
    // nothing.
    const std::vector<Case> cases = {
        {3, 0, 150, {"page 1"}, 1}, {3, 1, 10, {"page 0"}, 0}, {3, 0, 10, {}, 0},
        {3, 2, 190, {}, 2},         {1, 0, 190, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pages) + " pages from " + std::to_string(c.current) + " at " +
                     std::to_string(c.tapX));
        log.clear();
        const auto control = std::make_shared<UIPageControl>(CGRectMake(0, 0, 200, 37));
        control->setNumberOfPages(c.pages);
        control->setCurrentPage(c.current);
        control->addTarget(recorder, &ControlRecorder::pageChanged, UIControlEventValueChanged);
        // A tap is a began and an ended at the same point.
        control->touchesBegan({c.tapX, 18});
        control->touchesEnded({c.tapX, 18});
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(control->currentPage(), c.expectedPage);
    }
}

TEST_F(ControlsTest, PageControlKeepsItsPageInRangeAndHidesForASinglePage) {
    const auto control = std::make_shared<UIPageControl>();
    control->setNumberOfPages(4);
    // Clamped to the last of four pages, which is 3. Shrinking to two pages pulls it down to 1.
    control->setCurrentPage(9);
    EXPECT_EQ(control->currentPage(), 3);
    control->setNumberOfPages(2);
    EXPECT_EQ(control->currentPage(), 1);
    EXPECT_EQ(control->sizeForNumberOfPages(2), CGSizeMake(7 + 9 + 7, 37));

    control->setNumberOfPages(1);
    // With one page the indicators show, unless hidesForSinglePage is set.
    EXPECT_TRUE(control->showsIndicators());
    control->hidesForSinglePage = true;
    EXPECT_FALSE(control->showsIndicators());
    control->setNumberOfPages(0);
    // With no pages, the current page is 0.
    EXPECT_EQ(control->currentPage(), 0);
}

// A one-component data source and delegate over a list of year titles, which logs each selection
// the picker reports.
class YearPicker : public UIPickerViewDataSource, public UIPickerViewDelegate {
  public:
    explicit YearPicker(Log& log) : log_(log) {}
    long numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
    long numberOfRowsInComponent(UIPickerView&, long) override { return long(years.size()); }
    std::optional<std::string> titleForRow(UIPickerView&, long row, long) override {
        return years[std::size_t(row)];
    }
    void didSelectRow(UIPickerView& picker, long row, long component) override {
        // Reads the title back through the picker and logs "?" when it gives none.
        log_.push_back("didSelect " + std::to_string(row) + " " +
                       picker.titleForRow(row, component).value_or("?"));
    }
    std::vector<std::string> years = {"2013", "2012", "2011", "2010"};

  private:
    Log& log_;
};

TEST_F(ControlsTest, APickerTellsItsDelegateOnlyOfRowsAFingerChose) {
    const auto picker = std::make_shared<UIPickerView>();
    // With no data source there are no components and no selection, which shows as -1.
    EXPECT_EQ(picker->numberOfComponents(), 0);
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);

    const auto years = std::make_shared<YearPicker>(log);
    picker->dataSource = years;
    picker->delegate = years;
    // Once a data source is set, component 0 selects row 0.
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(picker->titleForRow(1, 0), "2012");
    // Row 4 lies past the four years, so the picker gives no title.
    EXPECT_EQ(picker->titleForRow(4, 0), std::nullopt);

    // Selecting from code moves the selection without telling the delegate. spinToRow tells it and
    // returns true.
    picker->selectRow(2, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_THAT(log, IsEmpty());

    EXPECT_TRUE(picker->spinToRow(3, 0));
    EXPECT_THAT(log, ElementsAre("didSelect 3 2010"));

    // Rows that do not exist are refused; a selection past a shrunken list falls back.
    picker->selectRow(7, 0, false);
    // selectRow(7) was ignored, and neither row -1 nor component 1 exists, so the selection stays
    // at 3.
    EXPECT_FALSE(picker->spinToRow(-1, 0));
    EXPECT_FALSE(picker->spinToRow(0, 1));
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    years->years.resize(2);
    picker->reloadAllComponents();
    // After shrinking to two rows and reloading, row 3 is gone and the selection falls back to 0.
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // Fitting keeps the offered width and returns a height of 216.
    EXPECT_EQ(picker->sizeThatFits({320, 0}), CGSizeMake(320, 216));
}

// A finger turns a wheel: it comes to rest on the nearest row, which the delegate hears of.
TEST_F(ControlsTest, APickersWheelTurnsUnderAFingerAndRestsOnARow) {
    const auto picker = std::make_shared<UIPickerView>(CGRectMake(0, 0, 320, 216));
    const auto years = std::make_shared<YearPicker>(log);
    picker->dataSource = years;
    picker->delegate = years;
    picker->selectRow(1, 0, false);
    picker->layoutIfNeeded();
    // The picker's single component is laid out as one scroll view that fills its bounds.
    ASSERT_EQ(picker->subviews().size(), 1U);
    const auto wheel = std::dynamic_pointer_cast<UIScrollView>(picker->subviews().front());
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->frame(), picker->bounds());
    // Row 1 is selected, so the wheel's offset is one row down.
    EXPECT_EQ(wheel->contentOffset().y, UIPickerView::rowHeight);

    // Up by a row and a half: past the middle of the third row.
    ASSERT_TRUE(wheel->simulateDrag({0, -1.6 * UIPickerView::rowHeight}));
    // Lets the wheel finish moving and come to rest before the log is read.
    advance(1);
    EXPECT_THAT(log, ElementsAre("didSelect 3 2010"));
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_EQ(wheel->contentOffset().y, 3 * UIPickerView::rowHeight);

    // Past the last row it stops at the last; back down past the first, at the first.
    log.clear();
    // Already on the last row, a drag further up still rests on row 3, and the delegate hears of
    // it again.
    ASSERT_TRUE(wheel->simulateDrag({0, -200}));
    advance(1);
    // 400 points down carries past row 0, and the wheel stops there.
    ASSERT_TRUE(wheel->simulateDrag({0, 400}));
    advance(1);
    EXPECT_THAT(log, ElementsAre("didSelect 3 2010", "didSelect 0 2013"));
}

TEST_F(ControlsTest, AnActivityIndicatorShowsOnlyWhileAnimating) {
    const auto spinner =
        std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
    // The large style sizes itself to 37 by 37 and starts hidden because it is not animating.
    EXPECT_EQ(spinner->frame().size, CGSizeMake(37, 37));
    EXPECT_TRUE(spinner->isHidden());

    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_TRUE(spinner->isAnimating());
    // Animating adds the spin animation to the layer under spinAnimationKey, and stopping removes
    // it.
    EXPECT_NE(spinner->layer()->animationForKey(UIActivityIndicatorView::spinAnimationKey),
              nullptr);

    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_EQ(spinner->layer()->animationForKey(UIActivityIndicatorView::spinAnimationKey),
              nullptr);

    spinner->setHidesWhenStopped(false);
    // Turning off hidesWhenStopped while stopped shows the indicator again.
    EXPECT_FALSE(spinner->isHidden());
}

}  // namespace
