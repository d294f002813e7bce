/*
 * Lays items out in lines along the scroll direction, one section after another, each section
 * stacked as header, inset, item lines, inset, footer. prepareLayout computes every frame at once
 * into per-section attribute lists and the content size, and every query calls _prepareIfNeeded
 * first and then only reads those lists. Setters invalidate the layout only when the value really
 * changes, and a bounds change invalidates it only when the length across the scroll direction
 * differs from the one last laid out for. Per-section values and item sizes come from the delegate
 * when it is a UICollectionViewDelegateFlowLayout and answers; otherwise the layout's own
 * properties apply.
 */
#include "platform/ui/UICollectionViewFlowLayout.h"

#include <algorithm>

#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"

namespace {

// Lengths along the scroll direction ("main") and across it ("cross"), so one piece of code
// lays out both directions.
struct Axes {
    // True for vertical scrolling: main is height and y, cross is width and x; false swaps them.
    bool vertical;

    CGFloat main(CGSize size) const { return vertical ? size.height : size.width; }
    CGFloat cross(CGSize size) const { return vertical ? size.width : size.height; }
    CGFloat mainBefore(const UIEdgeInsets& insets) const {
        return vertical ? insets.top : insets.left;
    }
    CGFloat mainAfter(const UIEdgeInsets& insets) const {
        return vertical ? insets.bottom : insets.right;
    }
    CGFloat crossBefore(const UIEdgeInsets& insets) const {
        return vertical ? insets.left : insets.top;
    }
    CGFloat crossAfter(const UIEdgeInsets& insets) const {
        return vertical ? insets.right : insets.bottom;
    }
    // For example, vertical rect(100, 10, 50, 80) gives origin (10, 100) and size (80, 50).
    CGRect rect(CGFloat mainOrigin, CGFloat crossOrigin, CGFloat mainLength,
                CGFloat crossLength) const {
        return vertical ? CGRect{{crossOrigin, mainOrigin}, {crossLength, mainLength}}
                        : CGRect{{mainOrigin, crossOrigin}, {mainLength, crossLength}};
    }
    // Goes through rect with a zero origin so the axis swap matches rect's exactly.
    CGSize size(CGFloat mainLength, CGFloat crossLength) const {
        return rect(0, 0, mainLength, crossLength).size;
    }
};

// Rounding slack when deciding whether one more item fits on a line.
constexpr CGFloat kFitTolerance = 1e-6;

}  // namespace

// Only operator== is needed of the member type; assigning an equal value leaves the prepared
// layout valid instead of forcing it to be rebuilt.
void UICollectionViewFlowLayout::_setValue(auto& member, const auto& value) {
    if (!(member == value)) {
        member = value;
        invalidateLayout();
    }
}

void UICollectionViewFlowLayout::setScrollDirection(UICollectionViewScrollDirection direction) {
    _setValue(scrollDirection_, direction);
}
void UICollectionViewFlowLayout::setItemSize(CGSize size) {
    _setValue(itemSize_, size);
}
void UICollectionViewFlowLayout::setMinimumLineSpacing(CGFloat spacing) {
    _setValue(minimumLineSpacing_, spacing);
}
void UICollectionViewFlowLayout::setMinimumInteritemSpacing(CGFloat spacing) {
    _setValue(minimumInteritemSpacing_, spacing);
}
void UICollectionViewFlowLayout::setSectionInset(const UIEdgeInsets& inset) {
    _setValue(sectionInset_, inset);
}
void UICollectionViewFlowLayout::setHeaderReferenceSize(CGSize size) {
    _setValue(headerReferenceSize_, size);
}
void UICollectionViewFlowLayout::setFooterReferenceSize(CGSize size) {
    _setValue(footerReferenceSize_, size);
}

// The results are cleared first, so with no collection view the content size is zero and every
// query finds nothing.
void UICollectionViewFlowLayout::prepareLayout() {
    sections_.clear();
    contentSize_ = CGSizeZero;
    UICollectionView* view = collectionView();
    if (!view) {
        return;
    }
    const Axes axes{scrollDirection_ == UICollectionViewScrollDirection::Vertical};
    // Recorded for shouldInvalidateLayoutForBoundsChange to compare against.
    computedForSize_ = view->bounds().size;
    const UIEdgeInsets& viewInset = view->contentInset;
    // The cross length less the content inset on that axis, never below zero; for example a width
    // of 320 with left and right insets of 10 gives 300.
    const CGFloat across = std::max<CGFloat>(
        0, axes.cross(computedForSize_) - axes.crossBefore(viewInset) - axes.crossAfter(viewInset));
    // A delegate of any other type casts to null, and then only the layout's own values are used.
    const auto delegate =
        std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(view->delegate());
    CGFloat position = 0;
    const long sectionCount = view->numberOfSections();
    sections_.resize(static_cast<std::size_t>(sectionCount));
    // position is the running main-axis offset; each section starts where the previous one ended.
    for (long section = 0; section < sectionCount; ++section) {
        position = _layOutSection(section, position, across, delegate.get(),
                                  sections_[static_cast<std::size_t>(section)]);
    }
    contentSize_ = axes.size(position, across);
}

// Answers the main-axis position just past the section's footer. Called only from prepareLayout
// after it has checked that there is a collection view.
CGFloat UICollectionViewFlowLayout::_layOutSection(long section, CGFloat position, CGFloat across,
                                                   UICollectionViewDelegateFlowLayout* delegate,
                                                   Section& laidOut) {
    UICollectionView& view = *collectionView();
    const Axes axes{scrollDirection_ == UICollectionViewScrollDirection::Vertical};
    // Calls one of the delegate's per-section methods through a member pointer; no delegate or an
    // empty answer gives the fallback, which must have the answer's type.
    const auto answer = [&](auto asked, const auto& fallback) {
        if (delegate) {
            if (const auto value = (delegate->*asked)(view, *this, section)) {
                return *value;
            }
        }
        return fallback;
    };
    const UIEdgeInsets inset =
        answer(&UICollectionViewDelegateFlowLayout::insetForSectionAtIndex, sectionInset_);
    const CGFloat lineSpacing =
        answer(&UICollectionViewDelegateFlowLayout::minimumLineSpacingForSectionAtIndex,
               minimumLineSpacing_);
    const CGFloat itemSpacing =
        answer(&UICollectionViewDelegateFlowLayout::minimumInteritemSpacingForSectionAtIndex,
               minimumInteritemSpacing_);
    const CGSize headerSize = answer(
        &UICollectionViewDelegateFlowLayout::referenceSizeForHeaderInSection, headerReferenceSize_);
    const CGSize footerSize = answer(
        &UICollectionViewDelegateFlowLayout::referenceSizeForFooterInSection, footerReferenceSize_);

    // A header or footer spans the whole cross length, ignoring the section inset, sits at index
    // path (0, section) and moves position past itself.
    const auto supplementary = [&](const char* kind, CGSize size) {
        auto attributes =
            UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind(
                kind, NSIndexPath::indexPathForItem(0, section));
        attributes->setFrame(axes.rect(position, 0, axes.main(size), across));
        position += axes.main(size);
        return attributes;
    };
    // A header of zero main length gets no attributes and takes no space, so no view is asked for
    // it.
    if (axes.main(headerSize) > 0) {
        laidOut.header = supplementary(UICollectionElementKindSectionHeader, headerSize);
    }

    // The section inset applies between the header and footer only, around the item lines.
    position += axes.mainBefore(inset);
    const CGFloat crossStart = axes.crossBefore(inset);
    const CGFloat available = across - crossStart - axes.crossAfter(inset);
    const long itemCount = view.numberOfItemsInSection(section);
    std::vector<CGSize> sizes;
    sizes.reserve(static_cast<std::size_t>(itemCount));
    for (long item = 0; item < itemCount; ++item) {
        std::optional<CGSize> size;
        if (delegate) {
            size = delegate->sizeForItemAtIndexPath(view, *this,
                                                    NSIndexPath::indexPathForItem(item, section));
        }
        sizes.push_back(size.value_or(itemSize_));
    }

    std::size_t first = 0;
    while (first < sizes.size()) {
        // Fill the line: at least one item, then each that fits with the minimum spacing.
        std::size_t end = first + 1;
        CGFloat used = axes.cross(sizes[first]);
        // kFitTolerance absorbs rounding in the sums; for example with available 300 and spacing
        // 6, three items 96 wide use exactly 300 and fit on one line.
        while (end < sizes.size() &&
               used + itemSpacing + axes.cross(sizes[end]) <= available + kFitTolerance) {
            used += itemSpacing + axes.cross(sizes[end]);
            ++end;
        }
        const std::size_t count = end - first;
        CGFloat lineLength = 0;
        CGFloat itemsLength = 0;
        for (std::size_t index = first; index < end; ++index) {
            lineLength = std::max(lineLength, axes.main(sizes[index]));
            itemsLength += axes.cross(sizes[index]);
        }
        // Leftover space is spread evenly between the items, so the first touches the inset's
        // start and the last its end; the gap is never less than the minimum spacing, give or take
        // the tolerance. For example, two items 100 wide in 300 get a gap of 100.
        const CGFloat gap = count > 1 ? (available - itemsLength) / CGFloat(count - 1) : 0;
        // A line holding one item centres it across; for example available 300, item 100 and
        // crossStart 10 place it at 110.
        CGFloat crossPosition =
            count > 1 ? crossStart : crossStart + (available - axes.cross(sizes[first])) / 2;
        for (std::size_t index = first; index < end; ++index) {
            auto attributes =
                UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(
                    NSIndexPath::indexPathForItem(static_cast<long>(index), section));
            const CGFloat mainLength = axes.main(sizes[index]);
            // The line is as long as its longest item, and each shorter item is centred along the
            // main axis within it.
            attributes->setFrame(axes.rect(position + (lineLength - mainLength) / 2, crossPosition,
                                           mainLength, axes.cross(sizes[index])));
            laidOut.items.push_back(std::move(attributes));
            crossPosition += axes.cross(sizes[index]) + gap;
        }
        position += lineLength;
        // Line spacing goes only between lines, not after the last one.
        if (end < sizes.size()) {
            position += lineSpacing;
        }
        first = end;
    }
    // Added even for a section with no items, so an empty section still takes both insets.
    position += axes.mainAfter(inset);

    if (axes.main(footerSize) > 0) {
        laidOut.footer = supplementary(UICollectionElementKindSectionFooter, footerSize);
    }
    return position;
}

CGSize UICollectionViewFlowLayout::collectionViewContentSize() {
    _prepareIfNeeded();
    return contentSize_;
}

// Checks every attribute in order (header, items, footer, section by section); take skips absent
// headers and footers.
std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>>
UICollectionViewFlowLayout::layoutAttributesForElementsInRect(const CGRect& rect) {
    _prepareIfNeeded();
    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> found;
    const auto take = [&](const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes) {
        if (attributes && CGRectIntersectsRect(attributes->frame(), rect)) {
            found.push_back(attributes);
        }
    };
    for (const Section& section : sections_) {
        take(section.header);
        for (const auto& item : section.items) {
            take(item);
        }
        take(section.footer);
    }
    return found;
}

std::shared_ptr<UICollectionViewLayoutAttributes>
UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) {
    _prepareIfNeeded();
    // An index path out of range answers nothing rather than failing.
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(sections_.size())) {
        return nullptr;
    }
    const auto& items = sections_[static_cast<std::size_t>(indexPath.section)].items;
    if (indexPath.item < 0 || indexPath.item >= static_cast<long>(items.size())) {
        return nullptr;
    }
    return items[static_cast<std::size_t>(indexPath.item)];
}

std::shared_ptr<UICollectionViewLayoutAttributes>
UICollectionViewFlowLayout::layoutAttributesForSupplementaryViewOfKind(
    const std::string& kind, const NSIndexPath& indexPath) {
    _prepareIfNeeded();
    // Headers and footers exist only at item 0 of their section.
    if (indexPath.section < 0 || indexPath.section >= static_cast<long>(sections_.size()) ||
        indexPath.item != 0) {
        return nullptr;
    }
    const Section& section = sections_[static_cast<std::size_t>(indexPath.section)];
    if (kind == UICollectionElementKindSectionHeader) {
        return section.header;
    }
    if (kind == UICollectionElementKindSectionFooter) {
        return section.footer;
    }
    return nullptr;
}

// Only the cross length decides how lines break, and prepareLayout reads nothing else from the
// bounds, so scrolling or a change along the main axis keeps every frame valid.
bool UICollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) {
    const Axes axes{scrollDirection_ == UICollectionViewScrollDirection::Vertical};
    return axes.cross(newBounds.size) != axes.cross(computedForSize_);
}
