/*
 * Drives the search screen's table. setupWithAllShows indexes every show by genre slug and channel
 * slug and keeps normalised names for matching. Each genre, channel or search setter records which
 * choice came last, recomputes searchResults_ from it and rebuilds sectionList_. sectionList_
 * holds an optional results section followed by the recent-search, channel and genre browse
 * sections. Each row, header and tap callback reads the role of its section from that list. Taps
 * go to the weak selection delegate as a show, genre or channel.
 */
#include "app/DataSources/QVSearchDataSource.h"

#include <algorithm>
#include <set>

#include "app/DataSources/QVSearchText.h"
#include "app/Views/QVReuseIdentifier.h"
#include "app/Views/QVSeachNoResultsTableViewCell.h"
#include "app/Views/QVSearchChannelTableViewCell.h"
#include "app/Views/QVSearchGenreShowTableViewCell.h"
#include "app/Views/QVSearchGenreTableViewCell.h"
#include "app/Views/QVSearchGenresHeaderView.h"
#include "app/Views/QVSearchRecentShowsTableViewCell.h"
#include "app/Views/QVSearchShowTableViewCell.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIScreen.h"
#include "platform/foundation/Weakly.h"
#include "platform/ui/UINib.h"

namespace {

// The slug of the synthetic first genre row, which answers with every show.
constexpr const char* kAllGenreSlug = "all";
constexpr CGFloat kChannelRowHeight = 60;

template <typename Cell>
void registerCell(UITableView& tableView) {
    const std::string identifier = QVReuseIdentifier<Cell>();
    tableView.registerNib(UINib::nibWithNibName(identifier), identifier);
}

template <typename T>
std::shared_ptr<T> elementAt(const std::vector<std::shared_ptr<T>>& list, long index) {
    // An out-of-range index, negative or past the end, gives nullptr instead of throwing. Callers
    // skip or pass on that null.
    return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)] : nullptr;
}

}  // namespace

void QVSearchDataSource::setupWithAllShows(std::shared_ptr<QVAllShows> allShows,
                                           Shows searchHistory) {
    allShows_ = std::move(allShows);
    searchHistory_ = std::move(searchHistory);
    // All indexes are rebuilt from scratch, so a second call drops shows from the previous
    // catalogue.
    showsByGenreSlug_.clear();
    showsByChannelSlug_.clear();
    normalisedNames_.clear();
    if (allShows_) {
        normalisedNames_.reserve(allShows_->shows.size());
        for (const auto& show : allShows_->shows) {
            // One entry is pushed per show, even a null or unnamed one. This keeps
            // normalisedNames_ aligned index for index with allShows_->shows for _resultsForQuery.
            normalisedNames_.push_back(show && show->name ? QVSearchText::normalise(*show->name)
                                                          : std::string());
            if (!show) {
                continue;
            }
            // A show that lists a genre twice is listed once in it.
            const std::set<std::string> genres(show->genres.begin(), show->genres.end());
            for (const auto& slug : genres) {
                showsByGenreSlug_[slug].push_back(show);
            }
            if (show->channel) {
                // A show's channel slug indexes it under that channel; shows without a channel are
                // in no channel list.
                showsByChannelSlug_[*show->channel].push_back(show);
            }
        }
    }
    // A new "All" genre is made on each setup, so a selectedGenre_ from before is no longer this
    // object.
    allGenre_ = std::make_shared<QVGenre>();
    allGenre_->slug = kAllGenreSlug;
    allGenre_->displayName = "All";
    _recomputeResults();
}

void QVSearchDataSource::registerWithTableView(UITableView& tableView) {
    registerCell<QVSearchGenreTableViewCell>(tableView);
    registerCell<QVSearchGenreShowTableViewCell>(tableView);
    registerCell<QVSearchShowTableViewCell>(tableView);
    registerCell<QVSeachNoResultsTableViewCell>(tableView);
    registerCell<QVSearchRecentShowsTableViewCell>(tableView);
    registerCell<QVSearchChannelTableViewCell>(tableView);
    // Rows size themselves from the 44-point estimate. Channel rows are fixed by
    // heightForRowAtIndexPath.
    tableView.setEstimatedRowHeight(44);
    tableView.setRowHeight(UITableViewAutomaticDimension);
}

void QVSearchDataSource::setSelectedGenre(std::shared_ptr<QVGenre> genre) {
    selectedGenre_ = std::move(genre);
    // Only the latest setter decides which results are computed. The other selections stay stored
    // and still count in _isShowingResults.
    lastChoice_ = Choice::Genre;
    _recomputeResults();
}

void QVSearchDataSource::setSelectedChannel(std::shared_ptr<QVChannel> channel) {
    selectedChannel_ = std::move(channel);
    lastChoice_ = Choice::Channel;
    _recomputeResults();
}

void QVSearchDataSource::setSearchString(std::optional<std::string> searchString) {
    searchString_ = std::move(searchString);
    lastChoice_ = Choice::Search;
    _recomputeResults();
}

void QVSearchDataSource::setDisplaySearchHistory(bool display) {
    displaySearchHistory_ = display;
    _buildSections();
}

void QVSearchDataSource::_recomputeResults() {
    searchResults_ = _resultsForChoice();
    _buildSections();
}

// For example, after setSelectedChannel with slug "x", results are the shows indexed under "x". A
// slug with no shows gives nullopt, which shows as the no-results row. The "All" genre returns the
// whole catalogue unfiltered.
std::optional<QVSearchDataSource::Shows> QVSearchDataSource::_resultsForChoice() const {
    const auto indexed = [](const std::map<std::string, Shows>& index,
                            const std::optional<std::string>& slug) -> std::optional<Shows> {
        const auto found = slug ? index.find(*slug) : index.end();
        return found == index.end() ? std::nullopt : std::optional<Shows>(found->second);
    };
    switch (lastChoice_) {
        case Choice::None:
            return std::nullopt;
        case Choice::Genre:
            if (!selectedGenre_) {
                return std::nullopt;
            }
            if (selectedGenre_->slug == kAllGenreSlug) {
                return allShows_ ? std::optional<Shows>(allShows_->shows) : std::nullopt;
            }
            return indexed(showsByGenreSlug_, selectedGenre_->slug);
        case Choice::Channel:
            return selectedChannel_ ? indexed(showsByChannelSlug_, selectedChannel_->slug)
                                    : std::nullopt;
        case Choice::Search:
            return _resultsForQuery();
    }
    return std::nullopt;
}

std::optional<QVSearchDataSource::Shows> QVSearchDataSource::_resultsForQuery() const {
    // With no string, or a string that yields no query, there are no results rather than an empty
    // list.
    const auto query = searchString_ ? QVSearchText::queryFromString(*searchString_) : std::nullopt;
    if (!query || !allShows_) {
        return std::nullopt;
    }
    Shows results;
    for (std::size_t index = 0; index < allShows_->shows.size(); ++index) {
        const auto& show = allShows_->shows[index];
        // Matching uses the names normalised once at setup, by the same index as the show.
        if (show && show->name && query->matches(normalisedNames_[index])) {
            results.push_back(show);
        }
    }
    return results;
}

const std::vector<std::shared_ptr<QVGenre>>& QVSearchDataSource::_genres() const {
    // A static empty list lets the reference stay valid with no catalogue loaded.
    static const std::vector<std::shared_ptr<QVGenre>> none;
    return allShows_ ? allShows_->genres : none;
}

const std::vector<std::shared_ptr<QVChannel>>& QVSearchDataSource::_channels() const {
    static const std::vector<std::shared_ptr<QVChannel>> none;
    return allShows_ ? allShows_->channels : none;
}

bool QVSearchDataSource::_isShowingResults() const {
    // Results are shown while any genre, channel or non-blank search is held, whichever was chosen
    // last.
    return selectedGenre_ || selectedChannel_ ||
           (searchString_ && !QVSearchText::isBlank(*searchString_));
}

bool QVSearchDataSource::_hasResults() const {
    return searchResults_ && !searchResults_->empty();
}

void QVSearchDataSource::_buildSections() {
    QVSectionList<Role> list;
    const bool results = _isShowingResults();
    if (results) {
        // Genres list their shows without a header; nothing found shows none either.
        if (_hasResults() && !selectedGenre_) {
            list.addWithHeader(Role::Results, NSLocalizedString("QVSearch.Section.Title.Results"));
        } else {
            list.add(Role::Results);
        }
    }
    // A browse section hidden by results or settings still takes its slot, as an Empty section
    // with no rows. For example, with history, channels and genres and no search, the sections are
    // 0 recents, 1 channels, 2 genres. During a search they are 0 results, then 1 to 3 Empty.
    const auto browse = [&](Role role, const char* titleKey, bool shown) {
        if (shown) {
            list.addWithHeader(role, NSLocalizedString(titleKey));
        } else {
            list.add(Role::Empty);
        }
    };
    // A browse section is left out entirely only when it has nothing to list.
    if (!searchHistory_.empty()) {
        browse(Role::RecentSearches, "QVSearch.Section.Title.Recent",
               !results && displaySearchHistory_);
    }
    if (!_channels().empty()) {
        browse(Role::Channels, "QVSearch.Section.Title.Channel", !results);
    }
    if (!_genres().empty()) {
        browse(Role::Genres, "QVSearch.Section.Title.Genres", !results);
    }
    sectionList_ = std::move(list);
}

long QVSearchDataSource::numberOfSectionsInTableView(UITableView& /*tableView*/) {
    return sectionList_.count();
}

long QVSearchDataSource::numberOfRowsInSection(UITableView& /*tableView*/, long section) {
    switch (sectionList_.kindAt(section).value_or(Role::Empty)) {
        case Role::Results:
            // With no results a single row is kept for the no-results cell.
            return _hasResults() ? long(searchResults_->size()) : 1;
        case Role::RecentSearches:
            return long(searchHistory_.size());
        case Role::Genres:
            // One row more than there are genres, for the leading "All" row.
            return long(_genres().size()) + 1;
        case Role::Channels:
            return long(_channels().size());
        case Role::Empty:
            break;
    }
    return 0;
}

std::shared_ptr<UITableViewCell> QVSearchDataSource::cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
    switch (sectionList_.kindAt(indexPath.section).value_or(Role::Empty)) {
        case Role::Results: {
            if (!_hasResults()) {
                return QVDequeueReusableCell<QVSeachNoResultsTableViewCell>(tableView, indexPath);
            }
            auto cell = QVDequeueReusableCell<QVSearchGenreShowTableViewCell>(tableView, indexPath);
            cell->setupWithShow(elementAt(*searchResults_, indexPath.row()));
            return cell;
        }
        case Role::RecentSearches: {
            auto cell =
                QVDequeueReusableCell<QVSearchRecentShowsTableViewCell>(tableView, indexPath);
            // The delete callback holds the delegate weakly; once the delegate is gone, deleting
            // does nothing.
            cell->setupWithShow(elementAt(searchHistory_, indexPath.row()),
                                weakly(selectionDelegate, [](QVSearchSelectionDelegate& delegate,
                                                             const std::shared_ptr<QVShow>& show) {
                                    delegate.deleteSearchHistoryForShow(show);
                                }));
            return cell;
        }
        case Role::Genres: {
            auto cell = QVDequeueReusableCell<QVSearchGenreTableViewCell>(tableView, indexPath);
            // Row 0 is "All", so genre rows are shifted by one: row 3 shows _genres()[2].
            const auto genre =
                indexPath.row() == 0 ? allGenre_ : elementAt(_genres(), indexPath.row() - 1);
            cell->setupWithGenreName(genre ? genre->displayName : std::nullopt);
            return cell;
        }
        case Role::Channels: {
            auto cell = QVDequeueReusableCell<QVSearchChannelTableViewCell>(tableView, indexPath);
            cell->setupWithChannel(elementAt(_channels(), indexPath.row()));
            return cell;
        }
        case Role::Empty:
            break;
    }
    // Empty sections have no rows, so this is reached only for an unknown section, and the base's
    // logged blank cell is returned.
    return QVBaseTableDataSource::cellForRowAtIndexPath(tableView, indexPath);
}

std::optional<CGFloat> QVSearchDataSource::heightForRowAtIndexPath(UITableView& /*tableView*/,
                                                                   const NSIndexPath& indexPath) {
    // Channel rows are fixed at 60 points; every other row sizes itself.
    return sectionList_.kindAt(indexPath.section) == Role::Channels ? kChannelRowHeight
                                                                    : UITableViewAutomaticDimension;
}

std::shared_ptr<UIView> QVSearchDataSource::viewForHeaderInSection(UITableView& /*tableView*/,
                                                                   long section) {
    // Only sections added with a header get a view; the others get nullptr and, below, a height of
    // zero.
    if (!sectionList_.hasHeaderAt(section)) {
        return nullptr;
    }
    auto header = QVSearchGenresHeaderView::make<QVSearchGenresHeaderView>(CGRectMake(
        0, 0, UIScreen::mainScreen()->bounds().size.width, QVSearchGenresHeaderView::viewHeight()));
    header->setupWithTitle(sectionList_.titleAt(section));
    return header;
}

std::optional<CGFloat> QVSearchDataSource::heightForHeaderInSection(UITableView& /*tableView*/,
                                                                    long section) {
    return sectionList_.hasHeaderAt(section) ? QVSearchGenresHeaderView::viewHeight() : 0;
}

void QVSearchDataSource::didSelectRowAtIndexPath(UITableView& /*tableView*/,
                                                 const NSIndexPath& indexPath) {
    // Without a live delegate, taps do nothing.
    const auto delegate = selectionDelegate.lock();
    if (!delegate) {
        return;
    }
    switch (sectionList_.kindAt(indexPath.section).value_or(Role::Empty)) {
        case Role::Results:
            if (_hasResults()) {
                // A tap on the no-results row, or on a row past the list, selects nothing.
                if (const auto show = elementAt(*searchResults_, indexPath.row())) {
                    delegate->didSelectShow(show);
                }
            }
            return;
        case Role::RecentSearches:
            if (const auto show = elementAt(searchHistory_, indexPath.row())) {
                delegate->didSelectShow(show);
            }
            return;
        case Role::Genres: {
            // Row 0 selects the synthetic "All" genre; it is handled as a genre like the others.
            const auto genre =
                indexPath.row() == 0 ? allGenre_ : elementAt(_genres(), indexPath.row() - 1);
            if (genre) {
                delegate->didSelectGenre(genre);
            }
            return;
        }
        case Role::Channels:
            if (const auto channel = elementAt(_channels(), indexPath.row())) {
                delegate->didSelectChannel(channel);
            }
            return;
        case Role::Empty:
            return;
    }
}
