/*
 * Turns one visual format string, such as "H:|-[a(>=40)]-(12)-[b]-|", into layout constraints,
 * reading named numbers from metrics and named items from views. Parsing is one left-to-right pass
 * with the cursor at_. _parse reads the orientation, an optional leading edge connection, and then
 * alternating views and connections. _view and _space add a constraint as soon as both of its ends
 * are known. The spacing read before a view waits in pendingSpacing_ until _view has resolved that
 * view, and previous_ keeps the last view so the next spacing can link back to it.
 */
#include "platform/ui/VisualFormatParser.h"

#include <cctype>
#include <cstdlib>

#include "platform/foundation/Log.h"
#include "platform/ui/UIView.h"

namespace {

// The platform's standard spaces: between siblings, and between a view and its superview's edge.
constexpr CGFloat standardSiblingSpace = 8;
constexpr CGFloat standardEdgeSpace = 20;

}  // namespace

VisualFormatParser::VisualFormatParser(std::string format,
                                       const std::map<std::string, CGFloat>& metrics,
                                       const std::map<std::string, std::shared_ptr<UIView>>& views)
    : format_(std::move(format)), metrics_(metrics), views_(views) {
    // All white space is stripped first, so "[a] - [b]" reads as "[a]-[b]" and no later step skips
    // blanks. The offsets that _fail logs are positions in the stripped string.
    std::erase_if(format_, [](unsigned char c) { return std::isspace(c); });
}

std::vector<std::shared_ptr<NSLayoutConstraint>> VisualFormatParser::constraints() {
    // On failure, any constraints already added to constraints_ before the error are dropped in
    // favour of an empty list.
    if (!_parse()) {
        return {};
    }
    return constraints_;
}

bool VisualFormatParser::_fail(const std::string& problem) {
    // Returns false so a failing step can end with `return _fail(...)`. at_ is where reading
    // stopped in the stripped format.
    LOG_ERROR("Cannot read the visual format \"{}\" at {}: {}", format_, at_, problem);
    return false;
}

bool VisualFormatParser::_skip(char c) {
    if (at_ < format_.size() && format_[at_] == c) {
        ++at_;
        return true;
    }
    return false;
}

std::optional<std::string> VisualFormatParser::_name() {
    const std::size_t start = at_;
    while (at_ < format_.size() &&
           (std::isalnum(static_cast<unsigned char>(format_[at_])) || format_[at_] == '_')) {
        ++at_;
    }
    // Names may not start with a digit. At "40)" the loop consumes "40", the leading digit rejects
    // it, and at_ rewinds to the "4" so the caller can read it as a number.
    if (at_ == start || std::isdigit(static_cast<unsigned char>(format_[start]))) {
        at_ = start;
        return std::nullopt;
    }
    return format_.substr(start, at_ - start);
}

std::optional<CGFloat> VisualFormatParser::_number() {
    const char* begin = format_.c_str() + at_;
    // c_str ends in a NUL, so at the end of the format this test sees '\0' and fails instead of
    // reading further.
    if (!std::isdigit(static_cast<unsigned char>(*begin)) && *begin != '-' && *begin != '.') {
        return std::nullopt;
    }
    char* end = nullptr;
    // strtod consumes only what forms a number, so in "12-[b]" it stops before the '-'. A lone "-"
    // leaves end == begin and yields no number.
    const double value = std::strtod(begin, &end);
    if (end == begin) {
        return std::nullopt;
    }
    at_ += static_cast<std::size_t>(end - begin);
    return value;
}

std::optional<CGFloat> VisualFormatParser::_numberOrMetric() {
    // Literals are tried before names. A valid name missing from metrics_ is logged here, and the
    // caller then logs its own failure as well.
    if (const auto number = _number()) {
        return number;
    }
    const auto name = _name();
    if (!name) {
        return std::nullopt;
    }
    const auto metric = metrics_.find(*name);
    if (metric == metrics_.end()) {
        _fail("no metric named \"" + *name + "\"");
        return std::nullopt;
    }
    return metric->second;
}

std::optional<VisualFormatParser::Predicate> VisualFormatParser::_predicate(bool allowViews) {
    Predicate predicate;
    if (format_.compare(at_, 2, "==") == 0) {
        at_ += 2;
    } else if (format_.compare(at_, 2, ">=") == 0) {
        at_ += 2;
        predicate.relation = NSLayoutRelation::GreaterThanOrEqual;
    } else if (format_.compare(at_, 2, "<=") == 0) {
        at_ += 2;
        predicate.relation = NSLayoutRelation::LessThanOrEqual;
    }
    const std::size_t start = at_;
    const auto name = _name();
    const auto view = name ? views_.find(*name) : views_.end();
    // When views are allowed, a name found in views_ wins over a metric of the same name.
    // Otherwise at_ rewinds so the same text is re-read as a number or a metric.
    if (allowViews && view != views_.end()) {
        predicate.view = view->second;
    } else {
        at_ = start;
        const auto constant = _numberOrMetric();
        if (!constant) {
            _fail("expected a number, a metric or a view");
            return std::nullopt;
        }
        predicate.constant = *constant;
    }
    if (_skip('@')) {
        const auto priority = _numberOrMetric();
        if (!priority) {
            _fail("expected a priority");
            return std::nullopt;
        }
        // "(>=40@750)" gives GreaterThanOrEqual, constant 40 and priority 750.
        predicate.priority = static_cast<UILayoutPriority>(*priority);
    }
    return predicate;
}

std::optional<std::vector<VisualFormatParser::Predicate>> VisualFormatParser::_connection() {
    // "-" alone: the standard space, left for the caller to choose (empty list).
    std::vector<Predicate> predicates;
    // After the '-' comes either a parenthesised list, a bare number or metric as in "-12-" (one
    // required equality), or '[' / '|' directly. The first two forms must end with another '-'.
    if (_skip('(')) {
        do {
            const auto predicate = _predicate(false);
            if (!predicate) {
                return std::nullopt;
            }
            predicates.push_back(*predicate);
        } while (_skip(','));
        if (!_skip(')')) {
            _fail("expected \")\"");
            return std::nullopt;
        }
    } else if (at_ < format_.size() && format_[at_] != '[' && format_[at_] != '|') {
        const auto constant = _numberOrMetric();
        if (!constant) {
            _fail("expected a space");
            return std::nullopt;
        }
        predicates.push_back(
            {NSLayoutRelation::Equal, *constant, nullptr, UILayoutPriorityRequired});
    } else {
        return predicates;
    }
    if (!_skip('-')) {
        _fail("expected \"-\" after the space");
        return std::nullopt;
    }
    return predicates;
}

bool VisualFormatParser::_view() {
    const auto name = _name();
    if (!name) {
        return _fail("expected a view name");
    }
    const auto found = views_.find(*name);
    if (found == views_.end() || !found->second) {
        return _fail("no view named \"" + *name + "\"");
    }
    const auto view = found->second;
    // Width in H, height in V. "[a(==b)]" gives a.width == b.width * 1 + 0, and "[a(>=40)]" gives
    // a.width >= 40 with no second item.
    const NSLayoutAttribute size = vertical_ ? NSLayoutAttribute::Height : NSLayoutAttribute::Width;
    if (_skip('(')) {
        do {
            const auto predicate = _predicate(true);
            if (!predicate) {
                return false;
            }
            _add(view, size, *predicate, predicate->view,
                 predicate->view ? size : NSLayoutAttribute::NotAnAttribute);
        } while (_skip(','));
        if (!_skip(')')) {
            return _fail("expected \")\"");
        }
    }
    if (!_skip(']')) {
        return _fail("expected \"]\"");
    }
    // The spacing is only added now because it needs both ends. For a leading edge, previous_ is
    // still null and the superview supplies the other end.
    if (pendingSpacing_) {
        if (!_space(previous_, view, *pendingSpacing_, pendingFromEdge_)) {
            return false;
        }
        pendingSpacing_.reset();
    }
    previous_ = view;
    return true;
}

bool VisualFormatParser::_parse() {
    if (format_.compare(0, 2, "H:") == 0 || format_.compare(0, 2, "V:") == 0) {
        vertical_ = format_[0] == 'V';
        at_ = 2;
    }
    if (_skip('|')) {
        if (_skip('-')) {
            pendingSpacing_ = _connection();
            if (!pendingSpacing_) {
                return false;
            }
        } else {
            // A bare "|" means flush: one predicate with constant 0. By contrast "|-[" yields an
            // empty list and so the standard 20.
            pendingSpacing_ = std::vector<Predicate>{{}};
        }
        pendingFromEdge_ = true;
    }
    if (!_skip('[')) {
        return _fail("expected \"[\"");
    }
    if (!_view()) {
        return false;
    }
    while (at_ < format_.size()) {
        std::optional<std::vector<Predicate>> spacing;
        if (_skip('-')) {
            spacing = _connection();
            if (!spacing) {
                return false;
            }
        } else {
            // Adjacent views "[a][b]" get a 0 gap, not the standard 8.
            spacing = std::vector<Predicate>{{}};
        }
        if (_skip('|')) {
            if (at_ != format_.size()) {
                return _fail("nothing may follow the closing \"|\"");
            }
            // The closing edge has no view after it, so previous_ is tied to its superview's
            // trailing edge.
            return _space(previous_, nullptr, *spacing, true);
        }
        if (!_skip('[')) {
            return _fail("expected \"[\" or \"|\"");
        }
        pendingSpacing_ = spacing;
        pendingFromEdge_ = false;
        if (!_view()) {
            return false;
        }
    }
    return true;
}

void VisualFormatParser::_add(const std::shared_ptr<UIView>& first,
                              NSLayoutAttribute firstAttribute, const Predicate& predicate,
                              const std::shared_ptr<UIView>& second,
                              NSLayoutAttribute secondAttribute) {
    // Each constraint reads first.attribute relation second.attribute * 1 + constant, at the
    // predicate's priority.
    auto constraint = NSLayoutConstraint::constraintWithItem(
        first, firstAttribute, predicate.relation, second, secondAttribute, 1, predicate.constant);
    constraint->setPriority(predicate.priority);
    constraints_.push_back(constraint);
}

bool VisualFormatParser::_space(const std::shared_ptr<UIView>& before,
                                const std::shared_ptr<UIView>& after,
                                const std::vector<Predicate>& spacing, bool toEdge) {
    const NSLayoutAttribute leading =
        vertical_ ? NSLayoutAttribute::Top : NSLayoutAttribute::Leading;
    const NSLayoutAttribute trailing =
        vertical_ ? NSLayoutAttribute::Bottom : NSLayoutAttribute::Trailing;
    const auto edgeView = before ? before : after;
    if (toEdge && !edgeView->superview()) {
        return _fail("\"|\" needs the view to have a superview");
    }
    std::vector<Predicate> predicates = spacing;
    // "|-[a]-[b]" gives a.leading == superview.leading + 20 and b.leading == a.trailing + 8.
    if (predicates.empty()) {
        predicates.push_back({NSLayoutRelation::Equal,
                              toEdge ? standardEdgeSpace : standardSiblingSpace, nullptr,
                              UILayoutPriorityRequired});
    }
    for (const Predicate& predicate : predicates) {
        if (toEdge && !after) {
            // "[view]-|": the superview's trailing edge is the first item.
            _add(before->superview()->sharedAs<UIView>(), trailing, predicate, before, trailing);
        } else if (toEdge) {
            // "|-[view]": the view's leading edge is the first item.
            _add(after, leading, predicate, after->superview()->sharedAs<UIView>(), leading);
        } else {
            // b.leading == a.trailing + constant, so a positive constant opens a gap of that size.
            _add(after, leading, predicate, before, trailing);
        }
    }
    return true;
}
