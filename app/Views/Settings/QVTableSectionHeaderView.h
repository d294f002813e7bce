#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Views/QVBaseView.h"

class NSLayoutConstraint;
class UILabel;

// A settings section's title in capitals, set the given space below the header's top.
class QVTableSectionHeaderView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;

    void setupWithTitle(const std::optional<std::string>& title, CGFloat spaceFromTop);

    std::weak_ptr<UILabel> sectionLabel;
    std::weak_ptr<NSLayoutConstraint> labelTopConstraint;
};
