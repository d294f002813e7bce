/*
 * Builds the extras cell in code and wires every outlet. The picture spans the cell above a 56 pt
 * text area and carries the overlay and a centred play button. Along its bottom runs the title
 * band, resting on a 4 pt progress track. The track's inner bar is pinned at its leading edge and
 * sized by a stored trailing constraint that setupWithVideo sets.
 */
#include "app/Views/Show/QVShowExtraCollectionViewCellNib.h"

#include "app/Views/QVNibLayout.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "app/Views/Show/QVShowExtraCollectionViewCell.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVShowExtraCollectionViewCellNib(UINibLoading& loading) {
    auto cell = loading.make<QVShowExtraCollectionViewCell>(CGRectMake(0, 0, 330, 289));
    cell->accessibilityIdentifier = "extraCell";
    cell->setClipsToBounds(true);
    auto image = loading.make<QVPlaceHolderImageView>();
    image->contentMode = UIViewContentMode::ScaleAspectFill;
    image->setClipsToBounds(true);
    auto overlay = loading.make<UIView>();
    auto play = loading.make<UIButton>();
    // Display only: with interaction off the button takes no touches.
    play->userInteractionEnabled = false;
    auto band = loading.make<UIView>();
    auto show = loading.make<UILabel>();
    auto progress = loading.make<UIView>();
    auto inner = loading.make<UIView>();
    auto texts = loading.make<UIView>();
    texts->accessibilityIdentifier = "extraCell.moreInformation";
    auto title = loading.make<UILabel>();
    title->accessibilityIdentifier = "extraCell.title";
    auto time = loading.make<UILabel>();
    auto divider = loading.make<UIView>();
    auto& content = *cell->contentView();
    // Each piece is tied to the cell's own edges: the picture takes what the texts leave.
    QVNibLayout(content, {{"image", image}, {"texts", texts}, {"divider", divider}}, {},
                {"H:|[image]|", "V:|[image]-(65)-|", "V:[texts(56)]-(5)-|", "V:[divider(1)]|",
                 "H:|[texts]|", "H:|[divider]|"});
    // The band sits directly on the 4 pt track at the image's foot, so together they fill its
    // bottom 28 pt.
    QVNibLayout(*image,
                {{"overlay", overlay}, {"play", play}, {"band", band}, {"progress", progress}}, {},
                {"H:|[overlay]|", "V:|[overlay]|", "H:[play(44)]", "V:[play(44)]", "H:|[band]|",
                 "V:[band(24)][progress(4)]|", "H:|[progress]|"});
    QVNibPin(*image, play, NSLayoutAttribute::CenterX);
    QVNibPin(*image, play, NSLayoutAttribute::CenterY);
    QVNibLayout(*band, {{"show", show}}, {}, {"H:|-(8)-[show]-(8)-|", "V:|-(3)-[show]-(3)-|"});
    QVNibLayout(*progress, {{"inner", inner}}, {}, {"H:|[inner]", "V:|[inner]|"});
    // Reads progress.trailing = inner.trailing + constant: 0 fills the track, and a larger
    // constant shortens the inner bar by that many points.
    const auto trailing = NSLayoutConstraint::constraintWithItem(
        progress, NSLayoutAttribute::Trailing, NSLayoutRelation::Equal, inner,
        NSLayoutAttribute::Trailing, 1, 0);
    progress->addConstraint(trailing);
    // The title sits 6 pt down and is 22 pt tall, then the time sits 4 pt lower and is 16 pt tall,
    // using 48 of the 56 pt.
    QVNibLayout(
        *texts, {{"title", title}, {"time", time}}, {},
        {"H:|-(8)-[title]-(8)-|", "H:|-(8)-[time]-(8)-|", "V:|-(6)-[title(22)]-(4)-[time(16)]"});
    cell->extraImageView = image;
    cell->playButton = play;
    cell->titleContainerView = band;
    cell->showTitleLabel = show;
    cell->episodeOverlayView = overlay;
    cell->titleLabel = title;
    cell->timeLabel = time;
    cell->dividerView = divider;
    cell->moreInfomationTouchView = texts;
    cell->watchedProgressOuterContainer = progress;
    cell->watchedProgressInnerView = inner;
    cell->watchedProgressTrailingConstraint = trailing;
    return {cell};
}
