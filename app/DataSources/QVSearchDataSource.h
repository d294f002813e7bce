#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DataSources/QVBaseTableDataSource.h"
#include "app/DataSources/QVSearchSelectionDelegate.h"
#include "app/DataSources/QVSectionList.h"
#include "shared/Models/QVAllShows.h"

// The search table: in the browse mode the recent searches (while the field is being edited),
// the channels and the genres of the catalogue; in the results mode the shows of a chosen genre
// or channel, or those whose names match the typed text.
class QVSearchDataSource : public QVBaseTableDataSource {
  public:
    using Shows = std::vector<std::shared_ptr<QVShow>>;

    // The table's sections: Results alone in the results mode, else RecentSearches, Channels
    // and Genres. Empty keeps a section's place with neither rows nor header: the recent
    // searches' while the field is not being edited, and every browse section's beside Results.
    enum class Role { Results, RecentSearches, Genres, Channels, Empty };

    // Keeps the catalogue and the recent searches (newest first), indexes the shows by genre and
    // channel, and recomputes the results for the current selection or search string, so no
    // show of an earlier catalogue stays listed.
    void setupWithAllShows(std::shared_ptr<QVAllShows> allShows, Shows searchHistory);
    void registerWithTableView(UITableView& tableView) override;

    // Each setter recomputes the results; the last one called decides them.
    void setSelectedGenre(std::shared_ptr<QVGenre> genre);
    void setSelectedChannel(std::shared_ptr<QVChannel> channel);
    void setSearchString(std::optional<std::string> searchString);
    void setDisplaySearchHistory(bool display);

    const std::shared_ptr<QVGenre>& selectedGenre() const { return selectedGenre_; }
    const std::shared_ptr<QVChannel>& selectedChannel() const { return selectedChannel_; }
    const std::optional<std::string>& searchString() const { return searchString_; }
    bool displaySearchHistory() const { return displaySearchHistory_; }
    const std::optional<Shows>& searchResults() const { return searchResults_; }
    const std::shared_ptr<QVAllShows>& allShows() const { return allShows_; }
    const Shows& searchHistory() const { return searchHistory_; }
    const std::shared_ptr<QVGenre>& allGenre() const { return allGenre_; }

    const QVSectionList<Role>& sectionList() const { return sectionList_; }

    std::weak_ptr<QVSearchSelectionDelegate> selectionDelegate;

    long numberOfSectionsInTableView(UITableView& tableView) override;
    long numberOfRowsInSection(UITableView& tableView, long section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                           const NSIndexPath& indexPath) override;
    std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView,
                                                   const NSIndexPath& indexPath) override;
    std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, long section) override;
    std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, long section) override;
    void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  private:
    // Results or none, from the selection and search string as they stand, and the sections
    // showing them.
    void _recomputeResults();
    void _buildSections();
    std::optional<Shows> _resultsForChoice() const;
    std::optional<Shows> _resultsForQuery() const;
    bool _isShowingResults() const;
    // The catalogue's genres and channels; none before a catalogue.
    const std::vector<std::shared_ptr<QVGenre>>& _genres() const;
    const std::vector<std::shared_ptr<QVChannel>>& _channels() const;
    bool _hasResults() const;

    std::shared_ptr<QVAllShows> allShows_;
    Shows searchHistory_;
    std::map<std::string, Shows> showsByGenreSlug_;
    std::map<std::string, Shows> showsByChannelSlug_;
    // The catalogue's show names, normalised for matching, in catalogue order.
    std::vector<std::string> normalisedNames_;
    std::shared_ptr<QVGenre> allGenre_;
    std::optional<Shows> searchResults_;
    bool displaySearchHistory_ = false;
    std::shared_ptr<QVGenre> selectedGenre_;
    std::shared_ptr<QVChannel> selectedChannel_;
    std::optional<std::string> searchString_;
    // Which of the three setters was called last.
    enum class Choice { None, Genre, Channel, Search } lastChoice_ = Choice::None;
    QVSectionList<Role> sectionList_;
};
