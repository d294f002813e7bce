#include "app/Views/Prelogin/QVPreloginChoiceBlockView.h"

namespace {

std::shared_ptr<NSLayoutConstraint> space(const std::shared_ptr<UIView>& item, CGFloat constant) {
    return NSLayoutConstraint::constraintWithItem(item, NSLayoutAttribute::Top,
                                                  NSLayoutRelation::Equal, nullptr,
                                                  NSLayoutAttribute::NotAnAttribute, 1, constant);
}

}  // namespace

void QVPreloginChoiceBlockView::stack(const std::shared_ptr<UIView>& part, CGFloat height,
                                      CGFloat spaceAbove) {
    addSubview(part);
    parts_.emplace_back(part, height);
    spaces_.push_back(space(part, spaceAbove));
}

void QVPreloginChoiceBlockView::finishStack(CGFloat bottomSpace) {
    spaces_.push_back(space(nullptr, bottomSpace));
}

CGSize QVPreloginChoiceBlockView::intrinsicContentSize() const {
    CGFloat height = 0;
    for (const auto& constraint : spaces_) {
        height += constraint->constant();
    }
    for (const auto& [part, partHeight] : parts_) {
        height += partHeight;
    }
    return {UIViewNoIntrinsicMetric, height};
}

void QVPreloginChoiceBlockView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGFloat width = std::max<CGFloat>(0, bounds().size.width - 2 * sideMargin);
    CGFloat y = 0;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        y += spaces_[i]->constant();
        if (const auto part = parts_[i].first.lock()) {
            part->setFrame(CGRectMake(sideMargin, y, width, parts_[i].second));
        }
        y += parts_[i].second;
    }
}
