#include "app/Views/Settings/QVTableSectionHeaderView.h"

#include <algorithm>
#include <cctype>

#include "app/Helpers/QVStyleHelper.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"

void QVTableSectionHeaderView::setupWithTitle(const std::optional<std::string>& title,
                                              CGFloat spaceFromTop) {
    std::string text = title.value_or("");
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    setBackgroundColor(QVStyleHelper::blackColor());
    if (const auto label = sectionLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(5, text));
        label->setBackgroundColor(QVStyleHelper::blackColor());
    }
    if (const auto top = labelTopConstraint.lock()) {
        top->setConstant(spaceFromTop);
    }
}
