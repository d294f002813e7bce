/*
 * Gathers an update's section and item changes in sets and maps, then resolve checks them against
 * the counts before and after and works out where old sections and items end up. Sections are
 * handled first: their indexes and the section count are checked, and sections that stay are
 * paired with new ones in order, with moves put over that pairing. Items are then sorted by old
 * and new section, and each carried section's item count is checked and its items paired. Every
 * failed check goes through fail, which logs an error record and throws std::logic_error.
 */
#include "platform/ui/UIListUpdate.h"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/foundation/Log.h"

namespace {

// Marked noreturn, so the checking lambdas that end in it need no value or return after the call.
[[noreturn]] void fail(const std::string& message) {
    LOG_ERROR("Invalid update: {}", message);
    throw std::logic_error("Invalid update: " + message);
}

// Pairs the old indexes that stay (those not `leaving`) with the new ones that are not
// `arriving`, in order. The caller has checked that both sides have as many.
std::map<long, long> pairInOrder(long oldCount, const std::set<long>& leaving, long newCount,
                                 const std::set<long>& arriving) {
    // Example: oldCount 4, leaving {1}, newCount 4, arriving {0} gives {0→1, 2→2, 3→3}, because
    // old 0 skips the arriving new 0.
    std::map<long, long> pairs;
    long next = 0;
    for (long old = 0; old < oldCount; ++old) {
        if (leaving.count(old)) {
            continue;
        }
        // Arriving new indexes are skipped before each pairing, so a run of insertions at the
        // front shifts every following old index past them.
        while (next < newCount && arriving.count(next)) {
            ++next;
        }
        pairs[old] = next++;
    }
    return pairs;
}

// Only used on indexes already checked to be in range, so the conversion never sees a negative
// value.
std::size_t at(long index) {
    return static_cast<std::size_t>(index);
}

}  // namespace

// The changes are kept in sets, so naming the same section or item twice counts it once in the
// count checks.
void UIListUpdate::insertSections(const NSIndexSet& sections) {
    insertedSections_.insert(sections.begin(), sections.end());
}
void UIListUpdate::deleteSections(const NSIndexSet& sections) {
    deletedSections_.insert(sections.begin(), sections.end());
}
void UIListUpdate::reloadSections(const NSIndexSet& sections) {
    reloadedSections_.insert(sections.begin(), sections.end());
}
// Moves are keyed by their source, so moving the same section again replaces its earlier target.
void UIListUpdate::moveSection(long section, long newSection) {
    movedSections_[section] = newSection;
}
void UIListUpdate::insertItems(const std::vector<NSIndexPath>& indexPaths) {
    insertedItems_.insert(indexPaths.begin(), indexPaths.end());
}
void UIListUpdate::deleteItems(const std::vector<NSIndexPath>& indexPaths) {
    deletedItems_.insert(indexPaths.begin(), indexPaths.end());
}
void UIListUpdate::reloadItems(const std::vector<NSIndexPath>& indexPaths) {
    reloadedItems_.insert(indexPaths.begin(), indexPaths.end());
}
void UIListUpdate::moveItem(const NSIndexPath& indexPath, const NSIndexPath& newIndexPath) {
    movedItems_[indexPath] = newIndexPath;
}

UIListUpdate::Mapping UIListUpdate::resolve(const std::vector<long>& oldCounts,
                                            const std::vector<long>& newCounts, const char* list,
                                            const char* element) const {
    const long oldSections = static_cast<long>(oldCounts.size());
    const long newSections = static_cast<long>(newCounts.size());
    const auto checkOld = [&](long section, const char* what) {
        if (section < 0 || section >= oldSections) {
            fail(
                fmt::format("attempt to {} section {}, but there are only {} sections before "
                            "the update",
                            what, section, oldSections));
        }
    };
    const auto checkNew = [&](long section, const char* what) {
        if (section < 0 || section >= newSections) {
            fail(
                fmt::format("attempt to {} section {}, but there are only {} sections after "
                            "the update",
                            what, section, newSections));
        }
    };

    // Moves join the deleted and inserted places here only for the in-order pairing; the section
    // count check leaves them out, since a move neither adds nor removes a section.
    std::set<long> leaving = deletedSections_;
    std::set<long> arriving = insertedSections_;
    for (long section : deletedSections_) {
        checkOld(section, "delete");
    }
    for (long section : reloadedSections_) {
        checkOld(section, "reload");
    }
    for (long section : insertedSections_) {
        checkNew(section, "insert");
    }
    for (const auto& [from, to] : movedSections_) {
        checkOld(from, "move");
        checkNew(to, "move to");
        leaving.insert(from);
        arriving.insert(to);
    }
    // Example: 3 sections before, 2 inserted and 1 deleted means the data source must now report
    // 4.
    const long expectedSections = oldSections + static_cast<long>(insertedSections_.size()) -
                                  static_cast<long>(deletedSections_.size());
    if (newSections != expectedSections) {
        fail(fmt::format(
            "invalid number of sections. The number of sections contained in the {} after the "
            "update ({}) must be equal to the number of sections contained in the {} before the "
            "update ({}), plus or minus the number of sections inserted or deleted ({} inserted, "
            "{} deleted).",
            list, newSections, list, oldSections, insertedSections_.size(),
            deletedSections_.size()));
    }

    Mapping mapping;
    // Entries left empty (nullopt) mark deleted and reloaded sections; only carried sections that
    // are not reloaded get a new index below.
    mapping.sections.resize(at(oldSections));
    // Old section to new section, for the sections whose items carry over one by one.
    std::map<long, long> carried = pairInOrder(oldSections, leaving, newSections, arriving);
    // Moves are added after the in-order pairing, because pairInOrder skipped their sources and
    // targets and they go exactly where named.
    for (const auto& [from, to] : movedSections_) {
        carried[from] = to;
    }
    for (const auto& [from, to] : carried) {
        // A reloaded section keeps its place but not its views, so its new index only shows up as
        // appearing.
        if (reloadedSections_.count(from)) {
            mapping.appearingSections.insert(to);
        } else {
            mapping.sections[at(from)] = to;
        }
    }
    mapping.appearingSections.insert(insertedSections_.begin(), insertedSections_.end());
    // Every item of an appearing section appears, using the new counts, since nothing carries over
    // from the old section.
    for (long section : mapping.appearingSections) {
        for (long item = 0; item < newCounts[at(section)]; ++item) {
            mapping.appearing.insert(NSIndexPath::indexPathForItem(item, section));
        }
    }

    // Item changes, per old and new section. Those inside deleted, inserted or reloaded
    // sections are part of those sections' changes.
    struct SectionItems {
        // leaving and arriving feed the in-order pairing; the counters feed the count check. Moves
        // count in both without being insertions or deletions.
        std::set<long> leaving, arriving, reloaded, inserted;
        long movedOut = 0, movedIn = 0, deleted = 0;
    };
    std::map<long, SectionItems> byOld, byNew;
    const auto checkItem = [&](const NSIndexPath& path, const std::vector<long>& counts,
                               const char* what, const char* when) {
        const long sections = static_cast<long>(counts.size());
        if (path.section < 0 || path.section >= sections || path.item < 0 ||
            path.item >= counts[at(path.section)]) {
            // When the section itself is out of range the message reports 0 items rather than
            // reading past the counts.
            fail(fmt::format(
                "attempt to {} {} {} in section {}, which only contains {} {}s {} the "
                "update",
                what, element, path.item, path.section,
                path.section >= 0 && path.section < sections ? counts[at(path.section)] : 0,
                element, when));
        }
    };
    // Item changes inside a deleted or reloaded old section, or an appearing new one, are left
    // out: the section change already covers all its items.
    const auto oldSectionStays = [&](long section) {
        return !deletedSections_.count(section) && !reloadedSections_.count(section);
    };
    const auto newSectionStays = [&](long section) {
        return !mapping.appearingSections.count(section);
    };
    for (const NSIndexPath& path : deletedItems_) {
        checkItem(path, oldCounts, "delete", "before");
        if (oldSectionStays(path.section)) {
            byOld[path.section].leaving.insert(path.item);
            ++byOld[path.section].deleted;
        }
    }
    for (const NSIndexPath& path : reloadedItems_) {
        checkItem(path, oldCounts, "reload", "before");
        if (oldSectionStays(path.section)) {
            byOld[path.section].reloaded.insert(path.item);
        }
    }
    for (const NSIndexPath& path : insertedItems_) {
        checkItem(path, newCounts, "insert", "after");
        if (newSectionStays(path.section)) {
            byNew[path.section].arriving.insert(path.item);
            byNew[path.section].inserted.insert(path.item);
        }
    }
    for (const auto& [from, to] : movedItems_) {
        checkItem(from, oldCounts, "move", "before");
        checkItem(to, newCounts, "move to", "after");
        if (oldSectionStays(from.section)) {
            byOld[from.section].leaving.insert(from.item);
            ++byOld[from.section].movedOut;
        }
        if (newSectionStays(to.section)) {
            byNew[to.section].arriving.insert(to.item);
            ++byNew[to.section].movedIn;
        }
        // A move between two staying sections keeps its view, even across sections, so it is
        // mapped directly.
        if (oldSectionStays(from.section) && newSectionStays(to.section)) {
            mapping.items[from] = to;
        }
    }

    for (long from = 0; from < oldSections; ++from) {
        // Only carried, non-reloaded sections are checked item by item; deleted and reloaded ones
        // have no mapping entry.
        if (!mapping.sections[at(from)]) {
            continue;
        }
        const long to = *mapping.sections[at(from)];
        // operator[] gives an empty bucket to a section with no item changes, so its items just
        // pair one to one.
        const SectionItems& old = byOld[from];
        const SectionItems& fresh = byNew[to];
        const long before = oldCounts[at(from)];
        const long after = newCounts[at(to)];
        const long inserted = static_cast<long>(fresh.inserted.size());
        // Example: 5 items before, 1 inserted, 2 deleted, 1 moved in, 0 moved out means the
        // section must hold 5 after.
        if (after != before + inserted - old.deleted + fresh.movedIn - old.movedOut) {
            fail(fmt::format(
                "invalid number of {}s in section {}. The number of {}s contained in an existing "
                "section after the update ({}) must be equal to the number of {}s contained in "
                "that section before the update ({}), plus or minus the number of {}s inserted or "
                "deleted from that section ({} inserted, {} deleted) and plus or minus the number "
                "of {}s moved into or out of that section ({} moved in, {} moved out).",
                element, to, element, after, element, before, element, inserted, old.deleted,
                element, fresh.movedIn, old.movedOut));
        }
        for (const auto& [oldItem, newItem] :
             pairInOrder(before, old.leaving, after, fresh.arriving)) {
            const NSIndexPath newPath = NSIndexPath::indexPathForItem(newItem, to);
            // A reloaded item takes its old slot in the pairing but gets a fresh view, so it
            // appears instead of being mapped.
            if (old.reloaded.count(oldItem)) {
                mapping.appearing.insert(newPath);
            } else {
                mapping.items[NSIndexPath::indexPathForItem(oldItem, from)] = newPath;
            }
        }
        // Inserted items are not in the pairing result, so they are added as appearing separately.
        for (long item : fresh.inserted) {
            mapping.appearing.insert(NSIndexPath::indexPathForItem(item, to));
        }
    }
    return mapping;
}
