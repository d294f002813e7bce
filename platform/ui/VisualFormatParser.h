#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NSLayoutConstraint.h"

// Reads one visual format string into constraints (see
// NSLayoutConstraint::constraintsWithVisualFormat for the language).
class VisualFormatParser {
  public:
    VisualFormatParser(std::string format, const std::map<std::string, CGFloat>& metrics,
                       const std::map<std::string, std::shared_ptr<UIView>>& views);

    // Empty, with the reason logged, when the format cannot be read.
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints();

  private:
    struct Predicate {
        NSLayoutRelation relation = NSLayoutRelation::Equal;
        CGFloat constant = 0;
        std::shared_ptr<UIView> view;  // "==name": the other view's same dimension
        UILayoutPriority priority = UILayoutPriorityRequired;
    };

    bool _parse();
    bool _fail(const std::string& problem);
    bool _skip(char c);
    std::optional<std::string> _name();
    std::optional<CGFloat> _number();
    std::optional<CGFloat> _numberOrMetric();
    std::optional<Predicate> _predicate(bool allowViews);
    // The predicates of a connection ("-" already read); none for adjacency.
    std::optional<std::vector<Predicate>> _connection();
    bool _view();

    void _add(const std::shared_ptr<UIView>& first, NSLayoutAttribute firstAttribute,
              const Predicate& predicate, const std::shared_ptr<UIView>& second,
              NSLayoutAttribute secondAttribute);
    bool _space(const std::shared_ptr<UIView>& before, const std::shared_ptr<UIView>& after,
                const std::vector<Predicate>& spacing, bool toEdge);

    std::string format_;
    const std::map<std::string, CGFloat>& metrics_;
    const std::map<std::string, std::shared_ptr<UIView>>& views_;
    std::size_t at_ = 0;
    bool vertical_ = false;
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints_;
    std::shared_ptr<UIView> previous_;
    // Spacing waiting for the view after it.
    std::optional<std::vector<Predicate>> pendingSpacing_;
    bool pendingFromEdge_ = false;
};
