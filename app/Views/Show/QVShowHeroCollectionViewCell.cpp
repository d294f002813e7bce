/*
 * Fills the show page's hero cell. awakeFromNib styles the nib's views and wires the play button.
 * setupWithShow stores the show and tap callback and sets the texts. didFinishLayingOutCell sizes
 * the image request and the synopsis scroll area from the laid-out frame. The show and callback
 * stored by setupWithShow are what the later layout pass and the button tap read; both of those
 * return or skip their work when no show is set.
 */
#include "app/Views/Show/QVShowHeroCollectionViewCell.h"

#include <algorithm>

#include "app/Helpers/QVScreenSizeHelper.h"
#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "app/Views/Show/QVScrollingText.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "shared/Categories/NSURL+QVPathPlaceholders.h"
#include "shared/Models/QVShow.h"

namespace {

// True only when a synopsis is present and has at least one character, so an empty string counts
// as none.
bool hasSynopsis(const QVShow& show) {
    return show.synopsis && !show.synopsis->empty();
}

}  // namespace

void QVShowHeroCollectionViewCell::awakeFromNib() {
    QVBaseCollectionViewCell::awakeFromNib();
    dividerView.lock()->setBackgroundColor(QVStyleHelper::blackColor());
    playShowView.lock()->setBackgroundColor(QVStyleHelper::blackColor());
    contentView()->setBackgroundColor(QVStyleHelper::blackColor());
    imageView.lock()->setBackgroundColor(QVStyleHelper::loadingImageCharcoalColor());
    showDetailsContainer.lock()->setBackgroundColor(QVStyleHelper::showDetailsBackgroundColour());
    const auto button = playShowButton.lock();
    QVStyleHelper::applyPrimaryOneButtonBoldStyleToButton(*button);
    // The target is this cell itself, so a tap calls watchLatestEpisodeTapped on this instance.
    button->addTarget(sharedAs<QVShowHeroCollectionViewCell>(),
                      &QVShowHeroCollectionViewCell::watchLatestEpisodeTapped,
                      UIControlEventTouchUpInside);
    titleLeadingConstraint.lock()->setConstant(QVStyleHelper::showTitlesIndent());
    titleTrailingConstraint.lock()->setConstant(QVStyleHelper::showTitlesIndent());
    // The synopsis area starts collapsed, and didFinishLayingOutCell opens it once the synopsis
    // and frame are known.
    scrollViewHeightConstraint.lock()->setConstant(0);
    scrollViewBottomConstraint.lock()->setConstant(0);
}

void QVShowHeroCollectionViewCell::setupWithShow(std::shared_ptr<QVShow> heroShow,
                                                 QVVideoCallback action) {
    show = std::move(heroShow);
    tapAction = std::move(action);
    shaderImageView.lock()->setHidden(true);
    const bool phone = isPhone();
    // On a phone the details panel shows only for shows with an overlay title; on other devices it
    // is always shown.
    showDetailsContainer.lock()->setHidden(phone && !show->hasOverlayTitle());
    const auto button = playShowButton.lock();
    button->setTitle(show->heroEpisode ? show->heroEpisode->title.value_or("") : "",
                     UIControlStateNormal);
    // Without a hero episode the button is hidden and its title is an empty string.
    button->setHidden(!show->heroEpisode);
    showNameLabel.lock()->setAttributedText(
        QVStyleHelper::applyTextStyle(QVTextStyle::HeroTitle, show->name.value_or("")));
    showSynopsisLabel.lock()->setAttributedText(
        QVStyleHelper::applyTextStyle(QVTextStyle::LooseBody, show->synopsis.value_or("")));
}

void QVShowHeroCollectionViewCell::didFinishLayingOutCell() {
    // The picture is asked for at the size the cell now draws it, not the nib's.
    contentView()->layoutIfNeeded();
    const auto image = imageView.lock();
    std::optional<NSURL> url;
    if (show && show->images && show->images->showHero) {
        const CGSize size = image->frame().size;
        url = qv_urlWithWidth(*show->images->showHero, size.width, size.height);
    }
    image->loadImageWithURL(url);
    const auto height = scrollViewHeightConstraint.lock();
    const auto bottom = scrollViewBottomConstraint.lock();
    if (show && hasSynopsis(*show)) {
        const CGFloat content =
            QVFitTextInScrollView(*scrollView.lock(), *showSynopsisLabel.lock());
        // A short cell leaves no room rather than a negative one.
        const CGFloat room = std::max<CGFloat>(frame().size.height - kRoomBesideSynopsis, 0);
        // Example: a frame 500 tall leaves room 280. A content height of 300 is clamped to 280 and
        // the fade shader stays visible over the cut text. A content height of 200 fits, and the
        // shader is hidden.
        height->setConstant(std::min(content, room));
        shaderImageView.lock()->setHidden(height->constant() == content);
        bottom->setConstant(kSynopsisBottomSpacing);
    } else {
        height->setConstant(0);
        bottom->setConstant(0);
    }
    // The panel's height is 50 for the name plus the scroll height and its bottom spacing, e.g. 50
    // + 280 + 20 = 350; with no synopsis it is just 50.
    showDetailsHeightConstraint.lock()->setConstant(kPanelNameRoom + height->constant() +
                                                    bottom->constant());
    // This second pass applies the new constants before the cell is drawn.
    contentView()->layoutIfNeeded();
}

void QVShowHeroCollectionViewCell::watchLatestEpisodeTapped() {
    if (!tapAction || !show) {
        return;
    }
    // The episode played comes from promotedEpisode, while the button's title comes from
    // heroEpisode; when the show promotes none, the tap does nothing.
    if (const auto episode = show->promotedEpisode()) {
        tapAction(episode);
    }
}
