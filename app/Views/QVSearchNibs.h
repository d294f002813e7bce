#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UINib.h"

// The nibs of the search table's cells and its section header, each named after its class.
std::vector<std::shared_ptr<NSObject>> QVSearchRecentShowsTableViewCellNib(UINibLoading& loading);
std::vector<std::shared_ptr<NSObject>> QVSeachNoResultsTableViewCellNib(UINibLoading& loading);
std::vector<std::shared_ptr<NSObject>> QVSearchShowTableViewCellNib(UINibLoading& loading);
std::vector<std::shared_ptr<NSObject>> QVSearchGenreTableViewCellNib(UINibLoading& loading);
std::vector<std::shared_ptr<NSObject>> QVSearchChannelTableViewCellNib(UINibLoading& loading);
std::vector<std::shared_ptr<NSObject>> QVSearchGenreShowTableViewCellNib(UINibLoading& loading);
std::vector<std::shared_ptr<NSObject>> QVSearchGenresHeaderViewNib(UINibLoading& loading);
