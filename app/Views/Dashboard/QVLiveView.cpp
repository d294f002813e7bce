/*
 * Fills the live banner's two labels from a title and a channel name, then colours the banner. The
 * labels come from the banner's nib.
 */
#include "app/Views/Dashboard/QVLiveView.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Helpers/QVTextFormatting.h"
#include "platform/ui/UILabel.h"

void QVLiveView::awakeFromNib() {
    QVBaseView::awakeFromNib();
    // The host places the banner by constraints, so no constraints may be generated from its frame
    // to contradict them.
    translatesAutoresizingMaskIntoConstraints = false;
}

void QVLiveView::setupWithTitle(const std::optional<std::string>& title,
                                const std::optional<std::string>& channelName) {
    // A missing channel or title shows as empty text. The channel is upper-cased inside the
    // localised live-now phrase.
    liveNowLabel.lock()->setAttributedText(QVStyleHelper::applyTextStyle(
        QVTextStyle::BarTitleAlternate,
        QVLocalizedFormat("QVDashboard.LiveNow", QVUppercased(channelName.value_or("")))));
    liveShowTitleLabel.lock()->setAttributedText(
        QVStyleHelper::applyTextStyle(QVTextStyle::ListItem, title.value_or("")));
    setBackgroundColor(UIColor::magentaColor());
}
