#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Views/QVBaseCollectionReusableView.h"

class NSLayoutConstraint;
class QVCallToAction;
class UILabel;

enum class QVSectionHeaderStyle : unsigned {
    Default = 0,
    FinishWatching = 1,
    Extras = 2,
    Episodes = 3,
    ShowSection = 4,
};

// A section's title in capitals, with the section's call to action at the trailing edge when
// it has a title; tapping the call to action hands it to the application delegate.
class QVSectionHeaderView : public QVBaseCollectionReusableView {
  public:
    using QVBaseCollectionReusableView::QVBaseCollectionReusableView;

    void awakeFromNib() override;
    void setupWithTitle(const std::optional<std::string>& title, QVSectionHeaderStyle style,
                        std::shared_ptr<QVCallToAction> callToAction);
    void callToActionTapped();

    std::weak_ptr<UILabel> titleLabel;
    std::weak_ptr<NSLayoutConstraint> titleLabelLeadingConstraint;
    std::weak_ptr<NSLayoutConstraint> ctaTrailingConstraint;
    std::weak_ptr<UILabel> ctaLabel;
    std::weak_ptr<UIView> ctaContainerView;
    std::shared_ptr<QVCallToAction> callToAction;
};
