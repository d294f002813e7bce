/*
 * Declares the show row. Its nib connects the image view, the title and the image's width and
 * height constraints, which setupWithShow sets for each screen size.
 */
#pragma once

#include <memory>

#include "app/Views/QVPlaceHolderImageView.h"
#include "app/Views/QVSearchTableViewCell.h"
#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "shared/Models/QVShow.h"

// A show found by search or browsing: its tile and its name.
class QVSearchGenreShowTableViewCell : public QVSearchTableViewCell {
  public:
    using QVSearchTableViewCell::QVSearchTableViewCell;

    // When there is no tile, the constraints are left unchanged and only charcoal shows.
    void setupWithShow(const std::shared_ptr<QVShow>& show);

    std::weak_ptr<QVPlaceHolderImageView> showImageView;
    std::weak_ptr<UILabel> showTitleLabel;
    std::weak_ptr<NSLayoutConstraint> showImageViewWidthConstraint;
    std::weak_ptr<NSLayoutConstraint> showImageViewHeightConstraint;
};
