#pragma once

#include <optional>

#include "platform/ui/UICollectionViewDelegate.h"
#include "platform/ui/UIGeometry.h"

class UICollectionViewLayout;

// Sizes and spacings a flow layout takes from the collection view's delegate. Each method is
// optional: answering nothing (the default) leaves the layout's own value.
class UICollectionViewDelegateFlowLayout : public UICollectionViewDelegate {
  public:
    virtual std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& /*collectionView*/,
                                                         UICollectionViewLayout& /*layout*/,
                                                         const NSIndexPath& /*indexPath*/) {
        return std::nullopt;
    }
    virtual std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView& /*collectionView*/,
                                                               UICollectionViewLayout& /*layout*/,
                                                               long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(
        UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/,
        long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(
        UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/,
        long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<CGSize> referenceSizeForHeaderInSection(
        UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/,
        long /*section*/) {
        return std::nullopt;
    }
    virtual std::optional<CGSize> referenceSizeForFooterInSection(
        UICollectionView& /*collectionView*/, UICollectionViewLayout& /*layout*/,
        long /*section*/) {
        return std::nullopt;
    }
};
