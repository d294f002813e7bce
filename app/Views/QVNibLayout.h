#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIView.h"

// What the app's nib builders share.

// A label named by `identifier` that wraps onto as many lines as its text needs.
std::shared_ptr<UILabel> QVNibWrappingLabel(UINibLoading& loading, const char* identifier);

// A nib's top-level view: it follows the size of the view it is embedded in.
std::shared_ptr<UIView> QVNibContentView(const std::shared_ptr<UIView>& view);

// Adds `views` to `container`, laid out by constraints, then the visual formats over them.
void QVNibLayout(UIView& container, const std::map<std::string, std::shared_ptr<UIView>>& views,
                 const std::map<std::string, CGFloat>& metrics,
                 std::initializer_list<const char*> formats);

// The one constraint of `format` (a single spacing or size) for an outlet that code changes later:
// a size is added to its view, a spacing to `container`.
std::shared_ptr<NSLayoutConstraint> QVNibConstraint(
    UIView& container, const char* format,
    const std::map<std::string, std::shared_ptr<UIView>>& views);

// `view`'s centre on `container`'s along `attribute` (CenterX or CenterY), shifted by `offset`.
void QVNibCentre(UIView& container, const std::shared_ptr<UIView>& view,
                 NSLayoutAttribute attribute, CGFloat offset = 0);

// `view`.`attribute` = `other`.`otherAttribute` + `constant` (no `other`: a fixed size) at
// `priority`, added to `container`; answered so the nib can hand it to an outlet.
std::shared_ptr<NSLayoutConstraint> QVNibConstraint(
    UIView& container, const std::shared_ptr<UIView>& view, NSLayoutAttribute attribute,
    const std::shared_ptr<UIView>& other, NSLayoutAttribute otherAttribute, CGFloat constant,
    UILayoutPriority priority = UILayoutPriorityRequired);
