#pragma once

#include <memory>

#include "platform/foundation/CGGeometry.h"
#include "platform/ui/UINib.h"

class NSLayoutConstraint;
class QVPreloginAlertView;
class QVPreloginErrorBanner;
class QVPreloginField;
class UIView;

// What the sign-in steps' nib builders share.

// A field row's height, which small screens lower.
inline constexpr CGFloat kQVPreloginNibRowHeight = 64;

// A step's white content view, `height` high until it follows the card it is embedded in.
std::shared_ptr<UIView> QVPreloginNibContentView(UINibLoading& loading, CGFloat height);

// A step's error banner named `identifier`, closed: the step opens it through `height`, which
// holds it in `container` (where the nib lays the banner out).
struct QVPreloginNibBanner {
    QVPreloginNibBanner(UINibLoading& loading, UIView& container, const char* identifier);
    // Hands the banner to its step.
    void connect(QVPreloginErrorBanner& errorBanner) const;

    std::shared_ptr<QVPreloginAlertView> view;
    std::shared_ptr<NSLayoutConstraint> height;
};

// A field row named `identifier`.
std::shared_ptr<QVPreloginField> QVPreloginNibField(UINibLoading& loading, const char* identifier);
// `row` kQVPreloginNibRowHeight high, held in `container`.
std::shared_ptr<NSLayoutConstraint> QVPreloginNibRowHeight(UIView& container,
                                                           const std::shared_ptr<UIView>& row);
