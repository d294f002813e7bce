#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/CGGeometry.h"
#include "platform/ui/CATransform3D.h"
#include "platform/ui/NSIndexPath.h"

inline constexpr const char* UICollectionElementKindSectionHeader =
    "UICollectionElementKindSectionHeader";
inline constexpr const char* UICollectionElementKindSectionFooter =
    "UICollectionElementKindSectionFooter";

enum class UICollectionElementCategory { Cell, SupplementaryView, DecorationView };

// Where and how one element of a collection view is shown. A layout keeps its own; whoever
// changes attributes works on a copy.
class UICollectionViewLayoutAttributes {
  public:
    static std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForCellWithIndexPath(
        const NSIndexPath& indexPath);
    static std::shared_ptr<UICollectionViewLayoutAttributes>
    layoutAttributesForSupplementaryViewOfKind(const std::string& kind,
                                               const NSIndexPath& indexPath);

    std::shared_ptr<UICollectionViewLayoutAttributes> copy() const {
        return std::make_shared<UICollectionViewLayoutAttributes>(*this);
    }

    // The untransformed frame: the size about the centre.
    CGRect frame() const { return {{center.x - size.width / 2, center.y - size.height / 2}, size}; }
    void setFrame(const CGRect& frame) {
        size = frame.size;
        center = {CGRectGetMidX(frame), CGRectGetMidY(frame)};
    }
    CGRect bounds() const { return {CGPointZero, size}; }

    CGPoint center;
    CGSize size;
    CATransform3D transform3D = CATransform3DIdentity;
    CGFloat alpha = 1;
    long zIndex = 0;
    bool hidden = false;
    NSIndexPath indexPath;

    UICollectionElementCategory representedElementCategory() const { return category_; }
    // The kind of a supplementary view; nothing for a cell.
    const std::optional<std::string>& representedElementKind() const { return kind_; }

  private:
    UICollectionElementCategory category_ = UICollectionElementCategory::Cell;
    std::optional<std::string> kind_;
};
