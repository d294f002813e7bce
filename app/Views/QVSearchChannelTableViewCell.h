/*
 * Declares the channel row. Its nib wires the logo view, the name label and the logo's top, bottom
 * and width constraints.
 */
#pragma once

#include <memory>

#include "app/Views/QVPlaceHolderImageView.h"
#include "app/Views/QVSearchTableViewCell.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "shared/Models/QVChannel.h"

// A channel to browse: its logo and its name.
class QVSearchChannelTableViewCell : public QVSearchTableViewCell {
  public:
    using QVSearchTableViewCell::QVSearchTableViewCell;

    // A null channel gives no name and only the clear background where the logo would be.
    void setupWithChannel(const std::shared_ptr<QVChannel>& channel);

    std::weak_ptr<QVPlaceHolderImageView> channelLogoImageView;
    std::weak_ptr<UILabel> channelLabel;
    // These three are set by the nib; setupWithChannel does not change them.
    std::weak_ptr<NSLayoutConstraint> imageTopConstraint;
    std::weak_ptr<NSLayoutConstraint> imageBottomConstraint;
    std::weak_ptr<NSLayoutConstraint> imageWidthConstraint;
};
