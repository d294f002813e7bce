/*
 * Builds the status overlay's content. It is a 320 by 480 backdrop with a one-point divider along
 * its top. In the middle are a 12-point mark and a localized message that wraps within 24-point
 * margins. The mark and message are placed relative to the content's vertical centre, so they stay
 * together at any height.
 */
#include "app/Views/QVContentStatusViewNib.h"

#include "app/Helpers/QVStyleHelper.h"
#include "app/Views/QVNibLayout.h"
#include "platform/foundation/NSBundle.h"
#include "platform/ui/UILabel.h"

std::vector<std::shared_ptr<NSObject>> QVContentStatusViewNib(UINibLoading& loading) {
    auto content = QVNibContentView(loading.make<UIView>(CGRectMake(0, 0, 320, 480)));
    content->setBackgroundColor(QVStyleHelper::dashboardBackgroundColor());
    auto divider = loading.make<UIView>();
    divider->setBackgroundColor(QVStyleHelper::dividerColor());
    auto mark = loading.make<UIView>();
    mark->accessibilityIdentifier = "contentStatus.mark";
    mark->setBackgroundColor(QVStyleHelper::pinkRedColor());
    // A radius of 6 is half the 12-point side, so the mark is drawn as a circle.
    mark->layer()->cornerRadius = 6;
    auto message = loading.make<UILabel>();
    message->accessibilityIdentifier = "contentStatus.message";
    message->setAttributedText(QVStyleHelper::applyTextStyle(
        QVTextStyle::Body, NSLocalizedString("QVMessaging.UpdatingStatus")));
    message->setTextAlignment(NSTextAlignment::Center);
    // Zero lines lets the message wrap onto as many lines as its text needs.
    message->numberOfLines = 0;
    QVNibLayout(*content, {{"divider", divider}, {"mark", mark}, {"message", message}},
                {{"margin", 24}},
                {"H:|[divider]|", "V:|[divider(1)]", "H:[mark(12)]", "V:[mark(12)]",
                 "H:|-(margin)-[message]-(margin)-|"});
    // The mark is centred horizontally. The message is stretched between the margins, so its
    // centred text lines up under the mark.
    QVNibPin(*content, mark, NSLayoutAttribute::CenterX);
    // The mark's centre is 18 above the middle and the message's is 10 below, 28 points apart. In
    // the 480-high frame, the mark is centred at 222 and the message at 250.
    QVNibPin(*content, mark, NSLayoutAttribute::CenterY, -18);
    QVNibPin(*content, message, NSLayoutAttribute::CenterY, 10);
    return {content};
}
