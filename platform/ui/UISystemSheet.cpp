/*
 * Presents a modal list of choices in a window of its own above others: a dimming layer, a rounded
 * card with a title and one row per choice, and a separate Cancel card. present builds the views,
 * adds the sheet to a shared list that keeps it alive, and slides the cards up. Every answer (a
 * row, Cancel, or a tap on the dimming) goes through _answer, which takes the sheet off the list,
 * starts the slide out and then runs the chosen callback. Layout puts the cards at the bottom on a
 * phone and centred at a fixed width on a pad, shrinking rows on short screens; setContent
 * rebuilds the rows while the sheet is shown.
 */
#include "platform/ui/UISystemSheet.h"

#include <algorithm>

#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UIDevice.h"
#include "platform/foundation/UIScreen.h"
#include "platform/ui/CGContext.h"
#include "platform/ui/CGPath.h"
#include "platform/ui/CGStrokeStyle.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITapGestureRecognizer.h"

namespace {

constexpr CGFloat kMargin = 8;
constexpr CGFloat kTitleHeight = 44;
constexpr CGFloat kCornerRadius = 13;
constexpr CGFloat kWidestCard = 359;
constexpr CGFloat kPadCardWidth = 320;

// The sheets on screen: the system holds them until they are answered or withdrawn.
struct PresentedSheets {
    std::vector<std::shared_ptr<UISystemSheet>> sheets;
};

// A single list for the process; its shared pointers keep each listed sheet alive without the
// caller holding it.
std::vector<std::shared_ptr<UISystemSheet>>& presented() {
    return SharedInstance<PresentedSheets>::get()->sheets;
}

std::shared_ptr<UIColor> systemBlue() {
    return UIColor::colorWithRed(0, 0.48, 1, 1);
}

std::shared_ptr<UIColor> systemRed() {
    return UIColor::colorWithRed(1, 0.23, 0.19, 1);
}

std::shared_ptr<UIColor> cardColour() {
    return UIColor::colorWithWhite(0.97, 1);
}

// A choice's row: its title in the middle, a tick at the trailing edge when it is in force.
class SheetRow : public UIButton {
  public:
    bool checked = false;

    void drawRect(const CGRect& rect, CGContext& context) override {
        UIButton::drawRect(rect, context);
        if (!checked) {
            return;
        }
        // The tick ends 24 points in from the trailing edge, spans 14 points and is centred
        // vertically.
        const CGFloat right = bounds().size.width - 24;
        const CGFloat middle = bounds().size.height / 2;
        CGPath tick;
        tick.moveToPoint({right - 14, middle});
        tick.addLineToPoint({right - 9, middle + 5});
        tick.addLineToPoint({right, middle - 6});
        CGStrokeStyle stroke;
        stroke.lineWidth = 2;
        stroke.lineCap = CGLineCap::Round;
        stroke.lineJoin = CGLineJoin::Round;
        context.strokePath(tick, *systemBlue(), stroke);
    }
};

std::shared_ptr<UIView> makeCard() {
    auto card = std::make_shared<UIView>();
    card->setBackgroundColor(cardColour());
    // Clipping lets the rows and separators follow the rounded corners.
    card->layer()->cornerRadius = kCornerRadius;
    card->setClipsToBounds(true);
    return card;
}

}  // namespace

std::shared_ptr<UISystemSheet> UISystemSheet::present(const std::string& identifier,
                                                      const std::string& title,
                                                      std::vector<UISystemSheetChoice> choices,
                                                      std::function<void()> cancelled) {
    // Building happens after construction because _build needs shared_from_this, which a
    // constructor cannot use.
    auto sheet = std::make_shared<UISystemSheet>(identifier, title, std::move(choices),
                                                 std::move(cancelled));
    sheet->_build(identifier);
    presented().push_back(sheet);
    sheet->setHidden(false);
    sheet->_slide(true);
    return sheet;
}

std::vector<std::shared_ptr<UISystemSheet>> UISystemSheet::presentedSheets() {
    // Returns a copy, so a caller may walk it while sheets are dismissed.
    return presented();
}

UISystemSheet::UISystemSheet(const std::string& identifier, const std::string& title,
                             std::vector<UISystemSheetChoice> choices,
                             std::function<void()> cancelled)
    : UIWindow(UIScreen::mainScreen()->bounds()),
      title_(title),
      choices_(std::move(choices)),
      cancelled_(std::move(cancelled)) {
    accessibilityIdentifier = identifier;
    windowLevel = kLevel;
}

void UISystemSheet::_build(const std::string& identifier) {
    // The sheet itself is the target of the dimming tap and of the buttons.
    const auto self = std::static_pointer_cast<UISystemSheet>(shared_from_this());
    dimmingView_ = std::make_shared<UIView>(bounds());
    dimmingView_->accessibilityIdentifier = identifier + ".dimming";
    dimmingView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    dimmingView_->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>(self, &UISystemSheet::cancel));
    addSubview(dimmingView_);

    card_ = makeCard();
    card_->accessibilityIdentifier = identifier + ".card";
    addSubview(card_);
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setText(title_);
    titleLabel_->setFont(UIFont::systemFontOfSize(13, UIFontWeightSemibold));
    titleLabel_->setTextColor(UIColor::colorWithWhite(0.55, 1));
    titleLabel_->setTextAlignment(NSTextAlignment::Center);
    card_->addSubview(titleLabel_);
    _buildRows();

    cancelCard_ = makeCard();
    auto cancelButton = std::make_shared<UIButton>();
    cancelButton->accessibilityIdentifier = identifier + ".cancel";
    cancelButton->setTitle("Cancel", UIControlStateNormal);
    cancelButton->setTitleColor(systemBlue(), UIControlStateNormal);
    cancelButton->titleLabel()->setFont(UIFont::boldSystemFontOfSize(20));
    // Fills the Cancel card whatever size layoutSubviews gives it.
    cancelButton->autoresizingMask =
        UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    cancelButton->addTarget(self, &UISystemSheet::cancel, UIControlEventTouchUpInside);
    cancelCard_->addSubview(cancelButton);
    addSubview(cancelCard_);
    setNeedsLayout();
}

void UISystemSheet::_buildRows() {
    const auto self = std::static_pointer_cast<UISystemSheet>(shared_from_this());
    // Clearing the old views first lets setContent rebuild. Separators and rows stay
    // index-aligned: one separator above each row.
    for (const auto& view : rows_) {
        view->removeFromSuperview();
    }
    for (const auto& view : separators_) {
        view->removeFromSuperview();
    }
    rows_.clear();
    separators_.clear();
    for (std::size_t index = 0; index < choices_.size(); ++index) {
        const auto& choice = choices_[index];
        auto separator = std::make_shared<UIView>();
        separator->setBackgroundColor(UIColor::colorWithWhite(0.8, 1));
        card_->addSubview(separator);
        separators_.push_back(separator);
        auto row = std::make_shared<SheetRow>();
        // Every row shares the same identifier; the tag carries the choice's index back through
        // _rowTapped.
        row->accessibilityIdentifier = accessibilityIdentifier + ".choice";
        row->tag = static_cast<long>(index);
        row->checked = choice.checked;
        row->setTitle(choice.title, UIControlStateNormal);
        row->setTitleColor(choice.destructive ? systemRed() : systemBlue(), UIControlStateNormal);
        row->titleLabel()->setFont(UIFont::systemFontOfSize(20));
        row->addTarget(self, &UISystemSheet::_rowTapped, UIControlEventTouchUpInside);
        card_->addSubview(row);
        rows_.push_back(row);
    }
}

void UISystemSheet::setContent(const std::string& title, std::vector<UISystemSheetChoice> choices) {
    title_ = title;
    choices_ = std::move(choices);
    titleLabel_->setText(title_);
    _buildRows();
    setNeedsLayout();
    // Lays the new rows out at once rather than at the next pass.
    layoutIfNeeded();
}

// The cards travel between their place and just below the bottom edge while the screen dims or
// clears; a slide that overtakes another starts from where the cards are drawn.
void UISystemSheet::_slide(bool in) {
    layoutIfNeeded();
    // Measured from the centre and bounds rather than the frame, which a running slide's transform
    // would skew. A card top of 400 on a screen 667 high gives a 267-point drop.
    const CGFloat cardTop = card_->center().y - card_->bounds().size.height / 2;
    const auto below = CGAffineTransformMakeTranslation(0, bounds().size.height - cardTop);
    const auto place = [this](const CGAffineTransform& transform, CGFloat dimming) {
        card_->setTransform(transform);
        cancelCard_->setTransform(transform);
        dimmingView_->setAlpha(dimming);
    };
    if (in) {
        // A slide in starts with the cards below and the screen clear, set without animation.
        UIView::performWithoutAnimation([&] { place(below, 0); });
    }
    // The completion holds the sheet, keeping the window alive through the slide out after dismiss
    // has taken it off the list.
    const auto self = std::static_pointer_cast<UISystemSheet>(shared_from_this());
    UIView::animate(
        kSlideDuration, 0,
        in ? UIViewAnimationOptionCurveEaseOut : UIViewAnimationOptionCurveEaseIn,
        [&] { place(in ? CGAffineTransformIdentity : below, in ? 1 : 0); },
        [self, in](bool /*finished*/) {
            // The window stays until the cards are out of sight.
            if (!in) {
                self->setHidden(true);
            }
        });
}

void UISystemSheet::layoutSubviews() {
    UIWindow::layoutSubviews();
    const auto area = bounds();
    dimmingView_->setFrame(area);
    const bool pad = UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad;
    // Phone width is the screen less 8 a side, at most 359: 375 gives 359, 320 gives 304.
    const CGFloat width =
        pad ? kPadCardWidth : std::min(area.size.width - 2 * kMargin, kWidestCard);
    // Rows give way on a short screen (a phone turned) so that Cancel stays in sight.
    const CGFloat room = area.size.height - 4 * kMargin - kTitleHeight - kRowHeight;
    // The room left after four margins, the title and Cancel is shared among the rows, each
    // clamped between 36 and kRowHeight. A room of 200 over five rows gives 40 each when
    // kRowHeight is larger; past the 36 floor, the card can grow beyond the room.
    const CGFloat rowHeight =
        rows_.empty() ? kRowHeight
                      : std::clamp(room / static_cast<CGFloat>(rows_.size()), 36.0, kRowHeight);
    const CGFloat cardHeight = kTitleHeight + rowHeight * static_cast<CGFloat>(rows_.size());
    const CGFloat total = cardHeight + kMargin + kRowHeight;
    const CGFloat x = (area.size.width - width) / 2;
    // On a pad the whole stack is centred vertically; on a phone it sits one margin above the
    // bottom.
    const CGFloat top = pad ? (area.size.height - total) / 2 : area.size.height - kMargin - total;

    card_->setFrame({{x, top}, {width, cardHeight}});
    titleLabel_->setFrame({{16, 0}, {width - 32, kTitleHeight}});
    for (std::size_t index = 0; index < rows_.size(); ++index) {
        const CGFloat y = kTitleHeight + rowHeight * static_cast<CGFloat>(index);
        // A hairline at the top of each row's slot, the first one dividing the title from the
        // first row; the row starts below it.
        separators_[index]->setFrame({{0, y}, {width, 0.5}});
        rows_[index]->setFrame({{0, y + 0.5}, {width, rowHeight - 0.5}});
    }
    // Cancel sits one margin below the main card, one row tall.
    cancelCard_->setFrame({{x, top + cardHeight + kMargin}, {width, kRowHeight}});
}

bool UISystemSheet::isPresented() const {
    // Compares by identity, not by content.
    return std::any_of(presented().begin(), presented().end(),
                       [this](const auto& sheet) { return sheet.get() == this; });
}

void UISystemSheet::dismiss() {
    if (!isPresented()) {
        return;
    }
    // Held until the end: the list may hold the last reference.
    const auto self = std::static_pointer_cast<UISystemSheet>(shared_from_this());
    std::erase(presented(), self);
    // A finger on the departing sheet reaches what is underneath.
    userInteractionEnabled = false;
    _slide(false);
}

void UISystemSheet::choose(std::size_t index) {
    // An index outside the choices is ignored.
    if (index < choices_.size()) {
        _answer(choices_[index].action);
    }
}

void UISystemSheet::cancel() {
    _answer(cancelled_);
}

void UISystemSheet::_rowTapped(UIButton* sender) {
    if (sender) {
        // The tag set in _buildRows is the choice's index.
        choose(static_cast<std::size_t>(sender->tag));
    }
}

void UISystemSheet::_answer(const std::function<void()>& action) {
    // An answer after the sheet is gone is ignored, so a second tap cannot run a callback twice.
    if (!isPresented()) {
        return;
    }
    // Copied so the callback survives even if the choice or cancel callback it was read from is
    // replaced while it runs. Dismissing first means the callback finds the sheet already off the
    // list.
    const auto run = action;
    dismiss();
    if (run) {
        run();
    }
}
