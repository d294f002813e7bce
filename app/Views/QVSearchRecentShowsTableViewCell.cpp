/*
 * Runs a recent-search row. Once loaded, the nib's remove button is wired to removeRecord.
 * setupWithShow stores the show and the callback, and removeRecord hands that show to the
 * callback.
 */
#include "app/Views/QVSearchRecentShowsTableViewCell.h"

#include "app/Helpers/QVStyleHelper.h"

void QVSearchRecentShowsTableViewCell::awakeFromNib() {
    QVSearchTableViewCell::awakeFromNib();
    if (const auto button = removeButton.lock()) {
        button->addTarget(sharedAs<QVSearchRecentShowsTableViewCell>(),
                          &QVSearchRecentShowsTableViewCell::removeRecord,
                          UIControlEventTouchUpInside);
    }
}

void QVSearchRecentShowsTableViewCell::setupWithShow(std::shared_ptr<QVShow> newShow,
                                                     Callback deleteCallback) {
    // The show is kept in the cell so that a later tap reports the row's current show.
    show = std::move(newShow);
    callback = std::move(deleteCallback);
    if (const auto label = showTitleLabel.lock()) {
        label->setAttributedText(
            QVStyleHelper::applyTextStyle(QVTextStyle::ListItem, show ? show->name : std::nullopt));
    }
}

void QVSearchRecentShowsTableViewCell::removeRecord() {
    // With no callback set, a tap does nothing. The show passed is the one stored by the last
    // setup, and it may be null.
    if (callback) {
        callback(show);
    }
}
