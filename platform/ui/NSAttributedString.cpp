/*
 * Keeps the text and its runs in step. Every run is added through _appendRun, which drops empty
 * runs and merges a run into the last one when the two touch and carry equal attributes. The
 * constructor, appending and setAttributes all add runs in order of location, which is why
 * _appendRun only needs to look at the back. Lookups scan the runs in order.
 */
#include "platform/ui/NSAttributedString.h"

#include <algorithm>

NSAttributedString::NSAttributedString(std::string string, NSTextAttributes attributes)
    : string_(std::move(string)) {
    // An empty string gives a zero-length run, which _appendRun drops, so an empty text starts
    // with no runs.
    _appendRun({0, string_.size()}, attributes);
}

NSTextAttributes NSAttributedString::attributesAtIndex(std::size_t index,
                                                       NSRange* effectiveRange) const {
    // Runs are contiguous and do not overlap, so at most one run contains `index`.
    for (const Run& run : runs_) {
        if (index >= run.range.location && index < NSMaxRange(run.range)) {
            if (effectiveRange) {
                *effectiveRange = run.range;
            }
            return run.attributes;
        }
    }
    // Past the end, or with no runs, the effective range is empty at `index` and the attributes
    // are the default, empty ones.
    if (effectiveRange) {
        *effectiveRange = {index, 0};
    }
    return {};
}

bool NSAttributedString::isEqualToAttributedString(const NSAttributedString& other) const {
    // Comparing run by run is enough because _appendRun merges equal neighbours: the same text
    // with the same attributes gives the same run list however it was built.
    return string_ == other.string_ &&
           std::equal(runs_.begin(), runs_.end(), other.runs_.begin(), other.runs_.end(),
                      [](const Run& a, const Run& b) {
                          return a.range == b.range && a.attributes.isEqual(b.attributes);
                      });
}

void NSAttributedString::_appendRun(NSRange range, const NSTextAttributes& attributes) {
    if (range.length == 0) {
        return;
    }
    // Merges only a contiguous run with equal attributes. For example, a last run {0,3} and a new
    // {3,2} with equal attributes become {0,5}.
    if (!runs_.empty() && runs_.back().attributes.isEqual(attributes) &&
        NSMaxRange(runs_.back().range) == range.location) {
        runs_.back().range.length += range.length;
        return;
    }
    runs_.push_back({range, attributes});
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString& other) {
    // Shifts the other string's runs by the old length. Appending "cd" with run {0,2} to "ab"
    // gives run {2,2}, which merges with "ab"'s run when the attributes are equal.
    const std::size_t offset = string_.size();
    string_ += other.string();
    for (const Run& run : other.runs()) {
        _appendRun({run.range.location + offset, run.range.length}, run.attributes);
    }
}

void NSMutableAttributedString::setAttributes(const NSTextAttributes& attributes, NSRange range) {
    // Clips to the text. With a length of 10, range {8,5} gives start 8 and end 10.
    const std::size_t start = std::min(range.location, string_.size());
    const std::size_t end = std::min(NSMaxRange(range), string_.size());
    std::vector<Run> old;
    // Rebuilds the runs from the old ones. Each old run contributes up to three pieces in order:
    // before the range, inside it and after it. For example, run {0,10} with range {3,4} becomes
    // {0,3} old, {3,4} new and {7,3} old.
    old.swap(runs_);
    for (const Run& run : old) {
        const std::size_t runEnd = NSMaxRange(run.range);
        if (run.range.location < start) {
            _appendRun({run.range.location, std::min(runEnd, start) - run.range.location},
                       run.attributes);
        }
        if (runEnd > start && run.range.location < end) {
            const std::size_t from = std::max(run.range.location, start);
            _appendRun({from, std::min(runEnd, end) - from}, attributes);
        }
        if (runEnd > end) {
            const std::size_t from = std::max(run.range.location, end);
            _appendRun({from, runEnd - from}, run.attributes);
        }
    }
}
