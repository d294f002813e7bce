#include "platform/ui/UICollectionViewCell.h"

namespace {

constexpr auto kFill = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;

}  // namespace

UICollectionViewCell::UICollectionViewCell(const CGRect& frame)
    : UICollectionReusableView(frame), contentView_(std::make_shared<UIView>(bounds())) {
    contentView_->autoresizingMask = kFill;
    addSubview(contentView_);
}

void UICollectionViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
    _placeBackground(backgroundView_, view, false);
    backgroundView_ = std::move(view);
}

void UICollectionViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
    _placeBackground(selectedBackgroundView_, view, true);
    selectedBackgroundView_ = std::move(view);
    _showSelectedBackground();
}

void UICollectionViewCell::_placeBackground(const std::shared_ptr<UIView>& old,
                                            const std::shared_ptr<UIView>& view,
                                            bool selectedBackground) {
    if (old && old != view) {
        old->removeFromSuperview();
    }
    if (!view) {
        return;
    }
    view->setFrame(bounds());
    view->autoresizingMask = kFill;
    if (selectedBackground) {
        insertSubviewBelow(view, contentView_.get());
    } else {
        insertSubviewAtIndex(view, 0);
    }
}

void UICollectionViewCell::_showSelectedBackground() {
    if (selectedBackgroundView_) {
        selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
    }
}

void UICollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    _showSelectedBackground();
}

void UICollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    _showSelectedBackground();
}

void UICollectionViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
}
