/*
 * Sets the genre name in list style and the black background. A missing name goes to the text
 * style as it is.
 */
#include "app/Views/QVSearchGenreTableViewCell.h"

#include "app/Helpers/QVStyleHelper.h"

void QVSearchGenreTableViewCell::setupWithGenreName(const std::optional<std::string>& name) {
    if (const auto label = genreNameLabel.lock()) {
        label->setAttributedText(QVStyleHelper::applyTextStyle(QVTextStyle::ListItem, name));
    }
    setBackgroundColor(QVStyleHelper::blackColor());
}
