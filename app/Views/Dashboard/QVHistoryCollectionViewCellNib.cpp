/*
 * Builds the history tile in code. The still fills the cell, a 46-point overlay holds the title
 * and episode at the top, and a 4-point progress track runs along the bottom. A play image is
 * centred on the cell, and a 36-point delete button sits in the top-right corner. The outlets are
 * wired for the cell, and the progress width starts at 0 until setupWithShowHistory sets it.
 */
#include "app/Views/Dashboard/QVHistoryCollectionViewCellNib.h"

#include "app/Views/Dashboard/QVHistoryCollectionViewCell.h"
#include "app/Views/QVNibLayout.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVHistoryCollectionViewCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVHistoryCollectionViewCell>(CGRectMake(0, 0, 280, 158));
    cell->accessibilityIdentifier = "historyCell";
    cell->setClipsToBounds(true);
    auto image = loading.make<QVPlaceHolderImageView>(CGRectMake(0, 0, 280, 158));
    image->contentMode = UIViewContentMode::ScaleAspectFill;
    image->setClipsToBounds(true);
    auto overlay = loading.make<UIView>();
    auto title = loading.make<UILabel>();
    title->accessibilityIdentifier = "historyCell.title";
    auto episode = loading.make<UILabel>();
    episode->accessibilityIdentifier = "historyCell.episode";
    auto progressBackground = loading.make<UIView>();
    progressBackground->accessibilityIdentifier = "historyCell.progress";
    auto progressForeground = loading.make<UIView>();
    progressForeground->accessibilityIdentifier = "historyCell.progressBar";
    auto play = loading.make<UIButton>();
    play->accessibilityIdentifier = "historyCell.play";
    play->setImage(UIImage::imageNamed("btn_play"), UIControlStateNormal);
    // The play button is only an image: it takes no touches, so a tap on it is handled like a tap
    // anywhere else on the cell.
    play->userInteractionEnabled = false;
    auto remove = loading.make<UIButton>();
    remove->accessibilityIdentifier = "historyCell.delete";
    remove->setImage(UIImage::imageNamed("ic_close"), UIControlStateNormal);
    auto& content = *cell->contentView();
    QVNibLayout(content,
                {{"image", image},
                 {"overlay", overlay},
                 {"progress", progressBackground},
                 {"play", play},
                 {"delete", remove}},
                {},
                {"H:|[image]|", "V:|[image]|", "H:|[overlay]|", "V:|[overlay(46)]",
                 "H:|[progress]|", "V:[progress(4)]|", "H:[play(44)]", "V:[play(44)]",
                 "H:[delete(36)]-(2)-|", "V:|-(2)-[delete(36)]"});
    // Centres the play button horizontally in the content view.
    QVNibPin(content, play, NSLayoutAttribute::CenterX);
    // Centred on the picture as far as the titles above it allow.
    QVNibConstraint(content, play, NSLayoutAttribute::CenterY, cell->contentView(),
                    NSLayoutAttribute::CenterY, -16, UILayoutPriorityDefaultHigh);
    // A required constraint, so it beats the high-priority centring. On the 158-point cell the
    // centre would be 79 - 16 = 63 and the top 63 - 22 = 41, which is above the overlay's 46, so
    // the button is pushed down to 46.
    content.addConstraint(NSLayoutConstraint::constraintWithItem(
        play, NSLayoutAttribute::Top, NSLayoutRelation::GreaterThanOrEqual, overlay,
        NSLayoutAttribute::Bottom, 1, 0));
    // The stack is 5 + 18 + 2 + 18 = 43 points, inside the 46-point overlay; the 44-point trailing
    // inset keeps the text clear of the 36-point delete button and its 2-point margin.
    QVNibLayout(*overlay, {{"title", title}, {"episode", episode}}, {},
                {"H:|-(10)-[title]-(44)-|", "H:|-(10)-[episode]-(44)-|",
                 "V:|-(5)-[title(18)]-(2)-[episode(18)]"});
    // The bar fills the track's height only; its leading and width constraints below fix it
    // across.
    QVNibLayout(*progressBackground, {{"bar", progressForeground}}, {}, {"V:|[bar]|"});
    const auto leading = NSLayoutConstraint::constraintWithItem(
        progressForeground, NSLayoutAttribute::Leading, NSLayoutRelation::Equal, progressBackground,
        NSLayoutAttribute::Leading, 1, 0);
    // Starts at width 0, so no progress shows until setup sets the share of the cell's width.
    const auto width = NSLayoutConstraint::constraintWithItem(
        progressForeground, NSLayoutAttribute::Width, NSLayoutRelation::Equal, nullptr,
        NSLayoutAttribute::NotAnAttribute, 1, 0);
    // Both constraints go on the track, which contains the bar.
    progressBackground->addConstraints({leading, width});
    cell->overlayView = overlay;
    cell->titleLabel = title;
    cell->episodeLabel = episode;
    cell->progressBackgroundView = progressBackground;
    cell->progressForegroundView = progressForeground;
    cell->featuredImage = image;
    cell->progressForegroundWidthConstraint = width;
    // The delete button is kept as an outlet so setup can attach the action and deleteAction can
    // disable and enable it.
    cell->deleteButton = remove;
    cell->playButton = play;
    return {cell};
}
