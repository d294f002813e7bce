#include "app/Views/QVNibs.h"

#include <utility>
#include <vector>

#include "app/Controllers/Live/QVLivestreamViewControllerNib.h"
#include "app/Controllers/Search/QVSearchViewControllerNib.h"
#include "app/Views/QVContentStatusViewNib.h"
#include "app/Views/QVHeaderDividerViewNib.h"
#include "app/Views/QVLivestreamTableViewCellNib.h"
#include "app/Views/QVSearchNibs.h"
#include "platform/ui/UINib.h"

void QVRegisterNibs() {
    static const bool registered = [] {
        const std::vector<std::pair<const char*, UINib::Builder>> nibs = {
            {"QVContentStatusView", QVContentStatusViewNib},
            {"QVHeaderDividerView", QVHeaderDividerViewNib},
            {"QVSearchRecentShowsTableViewCell", QVSearchRecentShowsTableViewCellNib},
            {"QVSeachNoResultsTableViewCell", QVSeachNoResultsTableViewCellNib},
            {"QVSearchShowTableViewCell", QVSearchShowTableViewCellNib},
            {"QVSearchGenreTableViewCell", QVSearchGenreTableViewCellNib},
            {"QVSearchChannelTableViewCell", QVSearchChannelTableViewCellNib},
            {"QVSearchGenreShowTableViewCell", QVSearchGenreShowTableViewCellNib},
            {"QVSearchGenresHeaderView", QVSearchGenresHeaderViewNib},
            {"QVSearchViewController", QVSearchViewControllerNib},
            {"QVLivestreamTableViewCell", QVLivestreamTableViewCellNib},
            {"QVLivestreamViewController", QVLivestreamViewControllerNib},
        };
        for (const auto& [name, builder] : nibs) {
            UINib::registerNib(name, builder);
        }
        return true;
    }();
    (void)registered;
}
