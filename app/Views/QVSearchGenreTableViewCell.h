/*
 * Declares the genre row. Its nib wires genreNameLabel, which setupWithGenreName fills.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Views/QVSearchTableViewCell.h"
#include "platform/ui/UILabel.h"

// A genre to browse.
class QVSearchGenreTableViewCell : public QVSearchTableViewCell {
  public:
    using QVSearchTableViewCell::QVSearchTableViewCell;

    void setupWithGenreName(const std::optional<std::string>& name);

    std::weak_ptr<UILabel> genreNameLabel;
};
