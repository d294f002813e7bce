/*
 * Builds the cell around a content view that resizes with it, and shows the selected background
 * while the cell is either selected or highlighted.
 */
#include "platform/ui/UICollectionViewCell.h"

UICollectionViewCell::UICollectionViewCell(const CGRect& frame)
    : UICollectionReusableView(frame), contentView_(std::make_shared<UIView>(bounds())) {
    contentView_->autoresizingMask =
        UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    addSubview(contentView_);
}

void UICollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    // Either flag alone keeps the selected background up; clearing one leaves it shown while the
    // other is still set.
    backgrounds_.setSelectedShown(selected_ || highlighted_);
}

void UICollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    backgrounds_.setSelectedShown(selected_ || highlighted_);
}

void UICollectionViewCell::prepareForReuse() {
    setSelected(false);
    setHighlighted(false);
}
