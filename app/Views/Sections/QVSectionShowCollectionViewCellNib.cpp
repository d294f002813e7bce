/*
 * Builds the show tile in code: a 180 by 134 clipped cell whose content view holds an
 * aspect-filled image covering the whole cell. A 34-point band runs along the bottom with a
 * centred title label in it. The cell's three outlets are connected to these views for
 * setupWithShow.
 */
#include "app/Views/Sections/QVSectionShowCollectionViewCellNib.h"

#include "app/Views/QVNibLayout.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "app/Views/Sections/QVSectionShowCollectionViewCell.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVSectionShowCollectionViewCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVSectionShowCollectionViewCell>(CGRectMake(0, 0, 180, 134));
    cell->accessibilityIdentifier = "showTile";
    // Clipping on both the cell and the image keeps aspect-fill overflow inside the tile.
    cell->setClipsToBounds(true);
    auto image = loading.make<QVPlaceHolderImageView>(CGRectMake(0, 0, 180, 134));
    image->contentMode = UIViewContentMode::ScaleAspectFill;
    image->setClipsToBounds(true);
    auto band = loading.make<UIView>();
    auto title = loading.make<UILabel>();
    title->accessibilityIdentifier = "showTile.title";
    title->setTextAlignment(NSTextAlignment::Center);
    auto& content = *cell->contentView();
    // Back to front.
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{image, band}) {
        content.addSubview(view);
    }
    // The band overlaps the image's bottom 34 points, so in a 134-high cell the image shows alone
    // in the top 100.
    QVNibLayout(content, {{"image", image}, {"band", band}}, {},
                {"H:|[image]|", "V:|[image]|", "H:|[band]|", "V:[band(34)]|"});
    // The title sits 8 points below the band's top and is 18 high, which leaves 8 below it within
    // the 34. It has 6 points of margin on each side.
    QVNibLayout(*band, {{"title", title}}, {}, {"H:|-(6)-[title]-(6)-|", "V:|-(8)-[title(18)]"});
    cell->imageView = image;
    cell->labelContainerView = band;
    cell->titleLabel = title;
    return {cell};
}
