#pragma once

#include <memory>
#include <string>

#include "app/Views/QVBaseView.h"
#include "platform/ui/UILabel.h"

// A section header: a title over a thin divider line.
class QVHeaderDividerView : public QVBaseView {
  public:
    using QVBaseView::QVBaseView;

    // The title in the header text style, and the divider in the divider colour.
    void setTitle(const std::string& title);

    std::weak_ptr<UIView> dividerView;
    std::weak_ptr<UILabel> titleLabel;
};
