#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIView.h"

// What the app's nib builders share.

// A view of the nib, named by `identifier`.
template <typename View>
std::shared_ptr<View> QVNibNamed(UINibLoading& loading, const char* identifier) {
    auto view = loading.make<View>();
    view->accessibilityIdentifier = identifier;
    return view;
}

// A label named by `identifier` that wraps onto as many lines as its text needs.
std::shared_ptr<UILabel> QVNibWrappingLabel(UINibLoading& loading, const char* identifier);

// A button named by `identifier` that shows the bundle's image `image`.
std::shared_ptr<UIButton> QVNibImageButton(UINibLoading& loading, const char* identifier,
                                           const char* image);

// A nib's top-level view: it follows the size of the view it is embedded in.
std::shared_ptr<UIView> QVNibContentView(const std::shared_ptr<UIView>& view);

// Views by the names the visual formats give them, back to front.
using QVNibViews = std::vector<std::pair<std::string, std::shared_ptr<UIView>>>;

// Adds `views` to `container` in their order (so later ones stack above), laid out by
// constraints, then the visual formats over them.
void QVNibLayout(UIView& container, const QVNibViews& views,
                 const std::map<std::string, CGFloat>& metrics,
                 std::initializer_list<const char*> formats);

// The one constraint of `format` (a single spacing or size) for an outlet that code changes later:
// a size is added to its view, a spacing to `container`.
std::shared_ptr<NSLayoutConstraint> QVNibConstraint(UIView& container, const char* format,
                                                    const QVNibViews& views);

// `view`'s `attribute` on `container`'s same attribute, shifted by `offset`, added to `container`.
std::shared_ptr<NSLayoutConstraint> QVNibPin(UIView& container, const std::shared_ptr<UIView>& view,
                                             NSLayoutAttribute attribute, CGFloat offset = 0);

// `view`.`attribute` <relation> `other`.`otherAttribute` * `multiplier` + `constant`, not yet
// installed (a nib that installs several at once, or on a view it makes later). No `other`: a
// fixed size.
std::shared_ptr<NSLayoutConstraint> QVNibRelation(
    const std::shared_ptr<UIView>& view, NSLayoutAttribute attribute,
    const std::shared_ptr<UIView>& other, NSLayoutAttribute otherAttribute, CGFloat constant,
    NSLayoutRelation relation = NSLayoutRelation::Equal, CGFloat multiplier = 1);

// `view`'s fixed `attribute` (Width or Height), not yet installed.
std::shared_ptr<NSLayoutConstraint> QVNibSize(const std::shared_ptr<UIView>& view,
                                              NSLayoutAttribute attribute, CGFloat constant);

// `view`.`attribute` = `other`.`otherAttribute` + `constant` (no `other`: a fixed size) at
// `priority`, added to `container`; answered so the nib can hand it to an outlet.
std::shared_ptr<NSLayoutConstraint> QVNibConstraint(
    UIView& container, const std::shared_ptr<UIView>& view, NSLayoutAttribute attribute,
    const std::shared_ptr<UIView>& other, NSLayoutAttribute otherAttribute, CGFloat constant,
    UILayoutPriority priority = UILayoutPriorityRequired);
