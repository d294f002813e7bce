#pragma once

#include <memory>

#include "app/DataSources/QVSectionBeltDelegate.h"
#include "app/DataSources/QVSectionsSelectionDelegate.h"
#include "app/Views/QVBaseCollectionViewCell.h"

class QVSection;
class QVSectionTileHorizontalDataSource;
class UICollectionView;

// A full-width cell hosting a horizontally scrolling belt of a section's shows. Every set-up
// gives the belt a new data source, so a reused cell never shows the previous section, nor
// keeps where its belt was scrolled to.
class QVSectionTileHorizontalCollectionViewCell : public QVBaseCollectionViewCell {
  public:
    using QVBaseCollectionViewCell::QVBaseCollectionViewCell;

    void setupWithSection(const std::shared_ptr<QVSection>& section);
    void setSelectionDelegate(const std::weak_ptr<QVSectionsSelectionDelegate>& delegate);
    void setBeltDelegate(const std::weak_ptr<QVSectionBeltDelegate>& delegate);

    const std::shared_ptr<QVSectionTileHorizontalDataSource>& dataSource() const {
        return dataSource_;
    }

    std::weak_ptr<UICollectionView> showCollectionView;

  private:
    std::shared_ptr<QVSectionTileHorizontalDataSource> dataSource_;
    std::weak_ptr<QVSectionsSelectionDelegate> selectionDelegate_;
    std::weak_ptr<QVSectionBeltDelegate> beltDelegate_;
};
