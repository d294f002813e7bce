#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/Models/QVSection.h"

// A screen's sections in display order, built once whenever its data changes. A data source
// looks an index up here for the kind of section it is, the service's section it shows and its
// header, instead of working out which section an index is.
template <typename Kind>
class QVSectionList {
  public:
    struct Entry {
        Kind kind;
        // The service's section shown here; none for the screen's own sections.
        std::shared_ptr<QVSection> section;
        bool hasHeader = false;
        // The header's title; a header may have none.
        std::optional<std::string> title;
    };

    // A section of the screen's own without a header.
    void add(Kind kind) { entries_.push_back({kind, nullptr, false, std::nullopt}); }
    void addWithHeader(Kind kind, std::optional<std::string> title) {
        entries_.push_back({kind, nullptr, true, std::move(title)});
    }
    // One `kind` section per service section, each under a header with the section's title.
    void addSections(Kind kind, const std::vector<std::shared_ptr<QVSection>>& sections) {
        for (const auto& section : sections) {
            entries_.push_back({kind, section, true, section ? section->title : std::nullopt});
        }
    }

    long count() const { return static_cast<long>(entries_.size()); }
    // None for an index out of range.
    const Entry* at(long index) const {
        return index >= 0 && index < count() ? &entries_[static_cast<std::size_t>(index)] : nullptr;
    }
    std::optional<Kind> kindAt(long index) const {
        const auto* entry = at(index);
        return entry ? std::optional<Kind>(entry->kind) : std::nullopt;
    }
    std::shared_ptr<QVSection> sectionAt(long index) const {
        const auto* entry = at(index);
        return entry ? entry->section : nullptr;
    }
    bool hasHeaderAt(long index) const {
        const auto* entry = at(index);
        return entry && entry->hasHeader;
    }
    std::optional<std::string> titleAt(long index) const {
        const auto* entry = at(index);
        return entry ? entry->title : std::nullopt;
    }
    // The first section of `kind`; none when the screen shows none.
    std::optional<long> indexOf(Kind kind) const {
        for (long index = 0; index < count(); ++index) {
            if (entries_[static_cast<std::size_t>(index)].kind == kind) {
                return index;
            }
        }
        return std::nullopt;
    }

  private:
    std::vector<Entry> entries_;
};
