/*
 * Solves linear layout constraints with a two-phase simplex method. solve first checks that the
 * required constraints can all hold together. If they cannot, it adds them back in order, marks
 * each one that conflicts as Broken and records the earlier constraints it clashes with. A Tableau
 * is then built over all constraints: makeFeasible runs phase one so that every row holds, and
 * minimiseErrors weighs the optional constraints' error columns one priority at a time, freezing
 * what each level decides. values reads the variables back from the final basis as differences of
 * paired columns.
 */
#include "platform/ui/LayoutSolver.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

// Tolerance for treating a coefficient as zero and for breaking ratio ties; feasibility and
// improvement tests use the looser 1e-7.
constexpr double kEpsilon = 1e-9;

// A dense simplex tableau in standard form: every column non-negative, every row an equality
// with a non-negative right-hand side. A free variable is the difference of two columns;
// each constraint adds its slack and error columns and an artificial one for the first phase.
class Tableau {
  public:
    using Constraint = LayoutSolver::Constraint;
    using Relation = LayoutSolver::Relation;

    Tableau(std::size_t variableCount, const std::vector<Constraint>& constraints)
        : variableCount_(variableCount) {
        // Two columns per variable hold its positive and negative parts; e.g. x = 3 is column 0 at
        // 3 and column 1 at 0.
        std::size_t columns = 2 * variableCount;
        for (const Constraint& constraint : constraints) {
            columns += _extraColumns(constraint);
        }
        // Artificial columns come after every variable, slack and error column, one per row; the
        // extra last column holds the right-hand sides.
        artificialStart_ = columns;
        columns += constraints.size();
        width_ = columns + 1;
        cells_.assign(constraints.size() * width_, 0);
        // A fixed column is never chosen to enter the basis, which pins it at zero from then on.
        fixed_.assign(columns, false);
        std::size_t next = 2 * variableCount;
        for (std::size_t row = 0; row < constraints.size(); ++row) {
            const Constraint& constraint = constraints[row];
            for (const auto& term : constraint.terms) {
                at(row, 2 * term.variable) += term.coefficient;
                at(row, 2 * term.variable + 1) -= term.coefficient;
            }
            // A row reads terms + constant against zero, so the constant moves right and changes
            // sign; e.g. optional x - 10 >= 0 becomes x⁺ - x⁻ - s + e = 10.
            rhs(row) = -constraint.constant;
            const bool required = constraint.priority >= LayoutSolver::Required;
            // Adds one column to this row at next; costs marks it as an error column, charged at
            // the constraint's weight when its priority is minimised.
            const auto column = [&](double coefficient, bool costs) {
                at(row, next) = coefficient;
                if (costs) {
                    errors_.push_back({next, constraint.priority, constraint.weight});
                }
                ++next;
            };
            switch (constraint.relation) {
                // A required row gets no error column, so only a slack, or nothing for an
                // equality, can absorb it; an optional equality gets one error column for each
                // direction.
                case Relation::Equal:
                    if (!required) {
                        column(1, true);
                        column(-1, true);
                    }
                    break;
                case Relation::GreaterThanOrEqual:
                    column(-1, false);
                    if (!required) {
                        column(1, true);
                    }
                    break;
                case Relation::LessThanOrEqual:
                    column(1, false);
                    if (!required) {
                        column(-1, true);
                    }
                    break;
            }
            // Flips the whole row, right side included, to keep the right side non-negative; the
            // artificial column is set afterwards, so it stays +1 and can start in the basis.
            if (rhs(row) < 0) {
                for (std::size_t col = 0; col < width_; ++col) {
                    at(row, col) = -at(row, col);
                }
            }
            at(row, artificialStart_ + row) = 1;
            basis_.push_back(artificialStart_ + row);
        }
    }

    // Finds a point where every row holds; answers whether there is one.
    bool makeFeasible() {
        // Phase one puts cost 1 on each artificial column, so the minimum is zero exactly when
        // every row can hold without them.
        std::vector<double> cost(fixed_.size(), 0);
        std::fill(cost.begin() + static_cast<std::ptrdiff_t>(artificialStart_), cost.end(), 1);
        const double left = _minimise(cost);
        // Artificial columns stay frozen at zero for every later phase, whatever the outcome.
        for (std::size_t col = artificialStart_; col < fixed_.size(); ++col) {
            fixed_[col] = true;
        }
        if (left > 1e-7) {
            return false;
        }
        // Artificial columns still in the basis (at zero) give their row to any other column;
        // a row with none left is redundant and stays at zero.
        for (std::size_t row = 0; row < basis_.size(); ++row) {
            if (basis_[row] < artificialStart_) {
                continue;
            }
            for (std::size_t col = 0; col < artificialStart_; ++col) {
                // Takes the first usable non-artificial column; pivoting on a row whose right side
                // is zero leaves every value unchanged.
                if (!fixed_[col] && std::abs(at(row, col)) > kEpsilon) {
                    _pivot(row, col);
                    break;
                }
            }
        }
        return true;
    }

    // Satisfies the optional constraints one priority at a time, highest first: what the best
    // answer at one priority leaves at zero stays there for the priorities below.
    void minimiseErrors() {
        // Distinct priorities, largest first; errors of equal priority share one pass, each at its
        // own weight.
        std::set<double, std::greater<>> priorities;
        for (const auto& error : errors_) {
            priorities.insert(error.priority);
        }
        for (const double priority : priorities) {
            std::vector<double> cost(fixed_.size(), 0);
            for (const auto& error : errors_) {
                if (error.priority == priority) {
                    cost[error.column] = error.weight;
                }
            }
            // The columns this pass fixes keep this priority's reached error from rising in later
            // passes.
            _minimise(cost);
        }
    }

    std::vector<double> values() const {
        // Non-basic columns are zero; each basic column takes its row's right side.
        std::vector<double> columnValues(fixed_.size(), 0);
        for (std::size_t row = 0; row < basis_.size(); ++row) {
            columnValues[basis_[row]] = rhs(row);
        }
        std::vector<double> result(variableCount_);
        for (std::size_t variable = 0; variable < variableCount_; ++variable) {
            // Positive part minus negative part; e.g. columns at 0 and 7 give -7.
            result[variable] = columnValues[2 * variable] - columnValues[2 * variable + 1];
        }
        return result;
    }

  private:
    struct Error {
        std::size_t column;
        double priority;
        double weight;
    };

    static std::size_t _extraColumns(const Constraint& constraint) {
        const bool required = constraint.priority >= LayoutSolver::Required;
        if (constraint.relation == Relation::Equal) {
            // Mirrors the column calls in the constructor: none for a required equality, one slack
            // for a required inequality, two for any optional constraint.
            return required ? 0 : 2;
        }
        return required ? 1 : 2;
    }

    double& at(std::size_t row, std::size_t col) { return cells_[row * width_ + col]; }
    double at(std::size_t row, std::size_t col) const { return cells_[row * width_ + col]; }
    double& rhs(std::size_t row) { return at(row, width_ - 1); }
    double rhs(std::size_t row) const { return at(row, width_ - 1); }

    // Bland's rule throughout (the first column that improves, the first row among equal
    // ratios), so the simplex never cycles. Answers the least cost; afterwards every column
    // whose increase would cost more is kept at zero.
    double _minimise(const std::vector<double>& cost) {
        const std::size_t columns = fixed_.size();
        std::vector<double> reduced(columns);
        std::vector<bool> basic(columns, false);
        while (true) {
            std::fill(basic.begin(), basic.end(), false);
            for (const std::size_t col : basis_) {
                basic[col] = true;
            }
            std::optional<std::size_t> entering;
            for (std::size_t col = 0; col < columns; ++col) {
                // Reduced cost is the column's cost minus the basic columns' costs weighted by its
                // entries; a negative value means bringing it in lowers the total.
                reduced[col] = cost[col];
                if (basic[col] || fixed_[col]) {
                    continue;
                }
                for (std::size_t row = 0; row < basis_.size(); ++row) {
                    reduced[col] -= cost[basis_[row]] * at(row, col);
                }
                // Only the first improving column is taken, but every reduced cost is still
                // computed for the freeze below.
                if (!entering && reduced[col] < -1e-7) {
                    entering = col;
                }
            }
            if (!entering) {
                // Columns whose reduced cost is zero are left free, so lower priorities can still
                // move them without hurting this one.
                for (std::size_t col = 0; col < columns; ++col) {
                    if (!basic[col] && reduced[col] > 1e-7) {
                        fixed_[col] = true;
                    }
                }
                double total = 0;
                for (std::size_t row = 0; row < basis_.size(); ++row) {
                    total += cost[basis_[row]] * rhs(row);
                }
                return total;
            }
            std::optional<std::size_t> leaving;
            double best = 0;
            // The ratio test runs over rows with a positive entry: the smallest right side over
            // entry bounds how far the entering column can grow, and ties go to the row whose
            // basic column has the lower index.
            for (std::size_t row = 0; row < basis_.size(); ++row) {
                const double coefficient = at(row, *entering);
                if (coefficient <= kEpsilon) {
                    continue;
                }
                const double ratio = rhs(row) / coefficient;
                if (!leaving || ratio < best - kEpsilon ||
                    (ratio <= best + kEpsilon && basis_[row] < basis_[*leaving])) {
                    leaving = row;
                    best = ratio;
                }
            }
            if (!leaving) {
                // Unbounded: cannot happen while every cost is non-negative.
                fixed_[*entering] = true;
                continue;
            }
            _pivot(*leaving, *entering);
        }
    }

    void _pivot(std::size_t pivotRow, std::size_t col) {
        // Scales the pivot row so the entering column is 1 there, then clears that column from
        // every other row, setting exact zeros to drop rounding residue.
        const double pivot = at(pivotRow, col);
        for (std::size_t c = 0; c < width_; ++c) {
            at(pivotRow, c) /= pivot;
        }
        for (std::size_t row = 0; row < basis_.size(); ++row) {
            const double factor = at(row, col);
            if (row == pivotRow || factor == 0) {
                continue;
            }
            for (std::size_t c = 0; c < width_; ++c) {
                at(row, c) -= factor * at(pivotRow, c);
            }
            at(row, col) = 0;
        }
        basis_[pivotRow] = col;
    }

    std::size_t variableCount_;
    std::size_t artificialStart_ = 0;
    std::size_t width_ = 0;
    std::vector<double> cells_;
    std::vector<std::size_t> basis_;
    std::vector<bool> fixed_;
    std::vector<Error> errors_;
};

}  // namespace

// The returned index names this constraint in Solution::conflicts.
std::size_t LayoutSolver::add(Constraint constraint) {
    constraints_.push_back(std::move(constraint));
    return constraints_.size() - 1;
}

// Builds a fresh tableau from only the flagged constraints, indexed like constraints_, and runs
// phase one.
bool LayoutSolver::_requiredHold(const std::vector<bool>& given) const {
    std::vector<Constraint> required;
    for (std::size_t index = 0; index < constraints_.size(); ++index) {
        if (given[index]) {
            required.push_back(constraints_[index]);
        }
    }
    return Tableau(variableCount_, required).makeFeasible();
}

LayoutSolver::Solution LayoutSolver::solve() const {
    Solution solution;
    // Only required constraints are flagged; an optional one cannot make the rows infeasible,
    // since its error columns absorb any deviation.
    std::vector<bool> given(constraints_.size());
    for (std::size_t index = 0; index < constraints_.size(); ++index) {
        given[index] = constraints_[index].priority >= Required;
    }
    std::vector<Constraint> all = constraints_;
    if (!_requiredHold(given)) {
        // Adds the required constraints one by one; the first that cannot hold with those before
        // it is given up, and the fewest of those before that it conflicts with are named.
        std::vector<bool> held(constraints_.size(), false);
        for (std::size_t index = 0; index < constraints_.size(); ++index) {
            if (!given[index]) {
                continue;
            }
            held[index] = true;
            if (_requiredHold(held)) {
                continue;
            }
            std::vector<bool> trial = held;
            std::vector<std::size_t> group;
            // Walks earlier held constraints from newest to oldest; each whose removal leaves the
            // set infeasible stays out, and each whose removal makes it feasible is put back as
            // part of the conflict. E.g. with held x >= 0, y = 1 and x <= 5, a new x >= 10 gives
            // the group {x <= 5, x >= 10}.
            for (std::size_t other = index; other-- > 0;) {
                if (!trial[other]) {
                    continue;
                }
                trial[other] = false;
                if (_requiredHold(trial)) {
                    trial[other] = true;
                    group.insert(group.begin(), other);
                }
            }
            group.push_back(index);
            solution.conflicts.push_back(std::move(group));
            // Left out of later checks, so each following constraint is tested only against those
            // that held.
            held[index] = false;
            // Kept for the final solve under priority Broken instead of being dropped.
            all[index].priority = Broken;
        }
    }
    Tableau tableau(variableCount_, all);
    // Phase one must run before minimiseErrors, so that the basis is feasible when the optional
    // errors are weighed.
    tableau.makeFeasible();
    tableau.minimiseErrors();
    solution.values = tableau.values();
    return solution;
}
