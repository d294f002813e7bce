#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/NSPredicate.h"
#include "platform/store/NSSortDescriptor.h"

// What a context fetch looks for: the objects of one entity that match the predicate (all of
// them without one), ordered by the sort descriptors and then by age, at most fetchLimit of them
// (0: no limit).
struct NSFetchRequest {
    std::string entityName;
    std::optional<NSPredicate> predicate;
    std::vector<NSSortDescriptor> sortDescriptors;
    // A hint of how many objects a caller reads at a time; the store reads all of them at once.
    std::size_t fetchBatchSize = 0;
    std::size_t fetchLimit = 0;

    static NSFetchRequest fetchRequestWithEntityName(std::string entityName) {
        NSFetchRequest request;
        request.entityName = std::move(entityName);
        return request;
    }
};
