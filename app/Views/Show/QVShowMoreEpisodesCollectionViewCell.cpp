/*
 * Styles the load-more cell once its nib has loaded: a black background, the localised
 * load-episodes text in the loose body style, and the dashboard divider colour on each divider
 * view.
 */
#include "app/Views/Show/QVShowMoreEpisodesCollectionViewCell.h"

#include "app/Helpers/QVStyleHelper.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/UILabel.h"

void QVShowMoreEpisodesCollectionViewCell::awakeFromNib() {
    QVBaseCollectionViewCell::awakeFromNib();
    setBackgroundColor(QVStyleHelper::blackColor());
    moreEpisodesLabel.lock()->setAttributedText(QVStyleHelper::applyTextStyle(
        QVTextStyle::LooseBody, NSLocalizedString("QVShowPage.Section.Cell.LoadEpisodes")));
    for (const auto& divider : dividerViews) {
        divider->setBackgroundColor(QVStyleHelper::dashboardDividerColor());
    }
}
