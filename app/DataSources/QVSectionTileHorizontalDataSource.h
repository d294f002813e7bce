#pragma once

#include <memory>
#include <vector>

#include "app/DataSources/QVSectionsDataSource.h"

// The horizontal belt inside a belt-hosting cell: one headerless section of the original
// section's shows. A tap tells the belt delegate at once and the selection delegate after the
// bounce.
class QVSectionTileHorizontalDataSource : public QVSectionsDataSource {
  public:
    // Takes exactly one section (anything else is ignored and the belt keeps what it had).
    void setupWithSections(std::vector<std::shared_ptr<QVSection>> sections) override;
    void registerWithCollectionView(UICollectionView& collectionView) override;
    bool displaysTitleInSection(long section) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView,
                                  const NSIndexPath& indexPath) override;

    const std::shared_ptr<QVSection>& originalSection() const { return originalSection_; }
    std::shared_ptr<QVSectionBeltDelegate> beltDelegate() const { return beltDelegate_.lock(); }
    void setBeltDelegate(const std::weak_ptr<QVSectionBeltDelegate>& delegate) {
        beltDelegate_ = delegate;
    }

  private:
    std::shared_ptr<QVSection> originalSection_;
    std::weak_ptr<QVSectionBeltDelegate> beltDelegate_;
};
