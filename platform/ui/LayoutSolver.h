#pragma once

#include <cstddef>
#include <optional>
#include <vector>

// Linear equalities and inequalities over free variables, each at a priority: the required ones
// (priority Required) must hold, then each lower priority is satisfied as far as it can be
// without giving up anything of a higher one. Within one priority the errors (how far each
// constraint is from holding, times its weight) are summed and made as small as possible. A
// simplex over the whole system: what it answers depends on the constraints, not on the order
// they were given, wherever the system has one best answer.
class LayoutSolver {
  public:
    static constexpr double Required = 1000;

    enum class Relation { LessThanOrEqual, Equal, GreaterThanOrEqual };

    struct Term {
        std::size_t variable;
        double coefficient;
    };

    // sum(terms) + constant <relation> 0.
    struct Constraint {
        std::vector<Term> terms;
        double constant = 0;
        Relation relation = Relation::Equal;
        double priority = Required;
        double weight = 1;
    };

    struct Solution {
        std::vector<double> values;
        // Required constraints that could not all hold, by index: each group is one conflict,
        // its last member the constraint given up (kept at the lowest priority).
        std::vector<std::vector<std::size_t>> conflicts;
    };

    // The priority a required constraint falls to when it conflicts with others.
    static constexpr double Broken = 0.5;

    explicit LayoutSolver(std::size_t variableCount) : variableCount_(variableCount) {}

    std::size_t add(Constraint constraint);
    const Constraint& constraint(std::size_t index) const { return constraints_[index]; }
    std::size_t size() const { return constraints_.size(); }

    Solution solve() const;

  private:
    bool _requiredHold(const std::vector<bool>& given) const;

    std::size_t variableCount_;
    std::vector<Constraint> constraints_;
};
