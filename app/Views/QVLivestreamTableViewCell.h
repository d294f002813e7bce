#pragma once

#include <memory>
#include <string>

#include "app/Views/QVBaseTableViewCell.h"
#include "app/Views/QVPlaceHolderImageView.h"
#include "platform/foundation/NSDate.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "shared/Models/QVLiveChannel.h"

// A channel on air: its logo, when the broadcast on now started and its title.
class QVLivestreamTableViewCell : public QVBaseTableViewCell {
  public:
    using QVBaseTableViewCell::QVBaseTableViewCell;

    void setupWithLiveChannel(const std::shared_ptr<QVLiveChannel>& channel);

    // "7:05pm": the hour without a leading zero and a lower-case am or pm, in the device's time
    // zone whatever the user's locale.
    static std::string startTimeText(NSDate date);

    std::weak_ptr<QVPlaceHolderImageView> providerImageView;
    std::weak_ptr<UIView> textView;
    std::weak_ptr<UILabel> startTimeLabel;
    std::weak_ptr<UILabel> showLabel;
    std::weak_ptr<NSLayoutConstraint> imageWidthLayoutConstraint;
    std::weak_ptr<NSLayoutConstraint> imageHeightLayoutConstraint;
};
