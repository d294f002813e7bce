#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Views/QVBaseView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"

// The title of a section of the search table over a divider line.
class QVSearchGenresHeaderView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;

    // 57 points on the smallest phones, else 72.
    static CGFloat viewHeight();
    // Tighter spacing around the title on the smallest phones.
    void setupWithTitle(const std::optional<std::string>& title);

    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<NSLayoutConstraint> labelTopConstraint;
    std::weak_ptr<NSLayoutConstraint> labelBottomConstraint;
};
