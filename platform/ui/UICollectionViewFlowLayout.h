#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UICollectionViewLayout.h"
#include "platform/ui/UIGeometry.h"

class UICollectionViewDelegateFlowLayout;

enum class UICollectionViewScrollDirection { Vertical, Horizontal };

// Lays items out in lines across the scroll direction, wrapping to a new line when the next
// item does not fit, section after section: the header, the section's top inset, its lines
// (minimumLineSpacing apart), its bottom inset, the footer. The items of a line are spread so
// that the first and last touch the section's insets with equal gaps (at least
// minimumInteritemSpacing) between them; a line of one item is centred; items are centred
// across their line. Headers and footers span the collection view across the scroll direction
// and take their reference size's length along it; a zero length places none. Sizes, insets and
// spacings come from the delegate (UICollectionViewDelegateFlowLayout) where it answers, else
// from the layout's own values. Changing a value invalidates the layout.
class UICollectionViewFlowLayout : public UICollectionViewLayout {
  public:
    UICollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(UICollectionViewScrollDirection direction);
    CGSize itemSize() const { return itemSize_; }
    void setItemSize(CGSize size);
    CGFloat minimumLineSpacing() const { return minimumLineSpacing_; }
    void setMinimumLineSpacing(CGFloat spacing);
    CGFloat minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
    void setMinimumInteritemSpacing(CGFloat spacing);
    UIEdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(const UIEdgeInsets& inset);
    CGSize headerReferenceSize() const { return headerReferenceSize_; }
    void setHeaderReferenceSize(CGSize size);
    CGSize footerReferenceSize() const { return footerReferenceSize_; }
    void setFooterReferenceSize(CGSize size);

    void prepareLayout() override;
    CGSize collectionViewContentSize() override;
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>>
    layoutAttributesForElementsInRect(const CGRect& rect) override;
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        const NSIndexPath& indexPath) override;
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
        const std::string& kind, const NSIndexPath& indexPath) override;
    // When the size across the scroll direction changes, lines break anew.
    bool shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) override;

  private:
    struct Section {
        std::shared_ptr<UICollectionViewLayoutAttributes> header;
        std::shared_ptr<UICollectionViewLayoutAttributes> footer;
        std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> items;
    };

    void _setValue(auto& member, const auto& value);
    // The parts of one section, from its start `position` along the scroll direction; answers
    // where it ends.
    CGFloat _layOutSection(long section, CGFloat position, CGFloat across,
                           UICollectionViewDelegateFlowLayout* delegate, Section& laidOut);

    UICollectionViewScrollDirection scrollDirection_ = UICollectionViewScrollDirection::Vertical;
    CGSize itemSize_ = {50, 50};
    CGFloat minimumLineSpacing_ = 10;
    CGFloat minimumInteritemSpacing_ = 10;
    UIEdgeInsets sectionInset_;
    CGSize headerReferenceSize_;
    CGSize footerReferenceSize_;

    std::vector<Section> sections_;
    CGSize contentSize_;
    // The collection view's size the layout was computed for.
    CGSize computedForSize_;
};
