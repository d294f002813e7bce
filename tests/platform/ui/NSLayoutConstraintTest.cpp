/*
 * Exercises layout constraints: parsing the visual format language into constraints, and the
 * solver that turns installed constraints into frames when layoutIfNeeded runs. The fixture puts a
 * 10x10 view inside a 320x480 superview and binds it as "view" for format strings. The tests cover
 * item order, rejected formats, priorities, inequalities, intrinsic content size, activation and
 * conflict logging. A table of solver cases is then run under every order of subviews and both
 * orders of constraints, to show the result depends on neither.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "platform/ui/NSLayoutConstraint.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"
#include "tests/platform/foundation/LogCapture.h"

namespace {

using Constraints = std::vector<std::shared_ptr<NSLayoutConstraint>>;

class NSLayoutConstraintTest : public testing::Test {
  protected:
    // Opts the view out of autoresizing constraints before adding it, so the constraints each test
    // adds are what place it.
    NSLayoutConstraintTest() {
        view->translatesAutoresizingMaskIntoConstraints = false;
        superview->addSubview(view);
    }

    // Parses text with no options and with the fixture's view bound as "view"; metrics supply
    // named constants such as headerHeight.
    Constraints format(const std::string& text, std::map<std::string, CGFloat> metrics = {}) {
        return NSLayoutConstraint::constraintsWithVisualFormat(text, NSLayoutFormatOptionsNone,
                                                               metrics, {{"view", view}});
    }

    std::shared_ptr<UIView> superview = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
    std::shared_ptr<UIView> view = std::make_shared<UIView>(CGRectMake(5, 5, 10, 10));
};

}  // namespace

TEST_F(NSLayoutConstraintTest, VisualFormatsOrderTheirItemsAsThePlatformDoes) {
    const auto vertical = format("V:|-(0)-[view]-(0)-|");
    ASSERT_EQ(2u, vertical.size());
    EXPECT_EQ(view, vertical[0]->firstItem());
    EXPECT_EQ(NSLayoutAttribute::Top, vertical[0]->firstAttribute());
    EXPECT_EQ(superview, vertical[0]->secondItem());
    // Exactly one constraint has the bottom as its first attribute: the superview's.
    EXPECT_EQ(superview, vertical[1]->firstItem());
    EXPECT_EQ(NSLayoutAttribute::Bottom, vertical[1]->firstAttribute());
    EXPECT_EQ(view, vertical[1]->secondItem());

    // headerHeight is replaced by its metric, 59, for the top gap, while the bare bar after [view]
    // means a gap of 0.
    const auto withMetric = format("V:|-(headerHeight)-[view]|", {{"headerHeight", 59}});
    ASSERT_EQ(2u, withMetric.size());
    EXPECT_EQ(59, withMetric[0]->constant());
    EXPECT_EQ(0, withMetric[1]->constant());

    // A size in brackets comes out first, as a width with no second item, and @750 gives it the
    // default high priority.
    const auto horizontal = format("H:|[view(==50@750)]");
    ASSERT_EQ(2u, horizontal.size());
    EXPECT_EQ(NSLayoutAttribute::Width, horizontal[0]->firstAttribute());
    EXPECT_EQ(nullptr, horizontal[0]->secondItem());
    EXPECT_EQ(UILayoutPriorityDefaultHigh, horizontal[0]->priority());
    EXPECT_EQ(NSLayoutAttribute::Leading, horizontal[1]->firstAttribute());
}

TEST_F(NSLayoutConstraintTest, UnreadableFormatsGiveNoConstraints) {
    const auto orphan = std::make_shared<UIView>();
    // Each string fails in a different way: an unknown metric, an unknown view, an unclosed
    // parenthesis, text after the last edge, and no text at all.
    for (const char* text :
         {"H:|-(nope)-[view]|", "H:[other]", "H:|-(8-[view]", "V:[view]|x", ""}) {
        EXPECT_TRUE(format(text).empty()) << text;
    }
    // orphan has no superview, so the | edges have nothing to refer to.
    EXPECT_TRUE(NSLayoutConstraint::constraintsWithVisualFormat(
                    "H:|[orphan]|", NSLayoutFormatOptionsNone, {}, {{"orphan", orphan}})
                    .empty());
}

TEST_F(NSLayoutConstraintTest, ChangingAConstantMovesTheViewAtTheNextLayout) {
    superview->addConstraints(format("H:|-(10)-[view]-(10)-|"));
    const auto vertical = format("V:|-(20)-[view(50)]");
    superview->addConstraints(vertical);
    superview->layoutIfNeeded();
    // Horizontally, 10 + width + 10 = 320 gives a width of 300; vertically, the top is 20 and the
    // height is 50.
    EXPECT_EQ(CGRectMake(10, 20, 300, 50), view->frame());

    // The V format yields the height first, so vertical[1] is the top edge.
    const auto top = vertical[1];
    top->setConstant(-50);
    // A new constant changes nothing until a layout pass runs; laying out from the view then picks
    // it up and moves y from 20 to -50.
    EXPECT_EQ(CGRectMake(10, 20, 300, 50), view->frame());
    view->layoutIfNeeded();
    EXPECT_EQ(CGRectMake(10, -50, 300, 50), view->frame());
}

TEST_F(NSLayoutConstraintTest, TheHighestPriorityWinsAndRequiredCannotBeToggled) {
    superview->addConstraints(format("H:|[view]"));
    superview->addConstraints(format("V:|[view(10)]"));
    const auto wide = NSLayoutConstraint::constraintWithItem(
        view, NSLayoutAttribute::Width, NSLayoutRelation::Equal, nullptr,
        NSLayoutAttribute::NotAnAttribute, 1, 100);
    const auto narrow = NSLayoutConstraint::constraintWithItem(
        view, NSLayoutAttribute::Width, NSLayoutRelation::Equal, nullptr,
        NSLayoutAttribute::NotAnAttribute, 1, 0);
    wide->setPriority(UILayoutPriorityDefaultHigh);
    narrow->setPriority(UILayoutPriorityDefaultLow);
    // The two optional widths disagree, 100 against 0. The one with higher priority sets the
    // width, and swapping the priorities swaps the result.
    view->addConstraints({wide, narrow});
    superview->layoutIfNeeded();
    EXPECT_EQ(100, view->frame().size.width);

    wide->setPriority(UILayoutPriorityDefaultLow);
    narrow->setPriority(UILayoutPriorityDefaultHigh);
    superview->layoutIfNeeded();
    EXPECT_EQ(0, view->frame().size.width);

    // Asking for required on this optional constraint is refused, and the priority stays at 750.
    narrow->setPriority(UILayoutPriorityRequired);
    EXPECT_EQ(UILayoutPriorityDefaultHigh, narrow->priority());
}

TEST_F(NSLayoutConstraintTest, EdgesCentresSiblingsAndInequalitiesPlaceViews) {
    const auto below = std::make_shared<UIView>();
    below->translatesAutoresizingMaskIntoConstraints = false;
    superview->addSubview(below);
    const std::map<std::string, std::shared_ptr<UIView>> views = {{"view", view}, {"below", below}};
    const auto add = [&](const std::string& text) {
        superview->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
            text, NSLayoutFormatOptionsNone, {}, views));
    };
    add("V:|-(40)-[view(30)]-(12)-[below(>=100)]");
    add("H:[view(80)]");
    add("H:|-(>=200)-[below(60)]");
    superview->addConstraint(NSLayoutConstraint::constraintWithItem(
        view, NSLayoutAttribute::CenterX, NSLayoutRelation::Equal, superview,
        NSLayoutAttribute::CenterX, 1, 20));
    superview->layoutIfNeeded();
    // The centre is 160 + 20 = 180 and the width is 80, so x = 180 - 40 = 140.
    EXPECT_EQ(CGRectMake(140, 40, 80, 30), view->frame());
    // below starts 40 + 30 + 12 = 82 down. Its height may be anything from 100 up and comes out at
    // 100, and its x comes out at the least allowed value, 200.
    EXPECT_EQ(CGRectMake(200, 82, 60, 100), below->frame());
}

TEST_F(NSLayoutConstraintTest, AChainOfSiblingsSettlesWhateverOrderTheyWereAddedIn) {
    // Added last to first, so each view hangs from one placed after it.
    const auto top = std::make_shared<UIView>();
    const auto middle = std::make_shared<UIView>();
    const auto bottom = std::make_shared<UIView>();
    for (const auto& sibling : {bottom, middle, top}) {
        sibling->translatesAutoresizingMaskIntoConstraints = false;
        superview->addSubview(sibling);
    }
    superview->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
        "V:|[top(70)][middle(1)][bottom]|", NSLayoutFormatOptionsNone, {},
        {{"top", top}, {"middle", middle}, {"bottom", bottom}}));
    superview->layoutIfNeeded();

    // top takes 0..70 and middle 70..71, and bottom fills what is left, 480 - 71 = 409.
    EXPECT_EQ(0, top->frame().origin.y);
    EXPECT_EQ(70, middle->frame().origin.y);
    EXPECT_EQ(71, bottom->frame().origin.y);
    EXPECT_EQ(superview->bounds().size.height - 71, bottom->frame().size.height);
}

TEST_F(NSLayoutConstraintTest, LabelsKeepTheirIntrinsicSizeWhereNothingSizesThem) {
    const auto label = std::make_shared<UILabel>();
    label->translatesAutoresizingMaskIntoConstraints = false;
    label->setText("Hello");
    label->setFont(UIFont::systemFontOfSize(10));
    superview->addSubview(label);
    superview->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
        "H:|-(8)-[label]", NSLayoutFormatOptionsNone, {}, {{"label", label}}));
    superview->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
        "V:|-(8)-[label]", NSLayoutFormatOptionsNone, {}, {{"label", label}}));
    superview->layoutIfNeeded();
    EXPECT_EQ(CGPointMake(8, 8), label->frame().origin);
    // Only the origin is constrained, so the size comes from the label's own fitted size.
    EXPECT_EQ(label->sizeThatFits(CGSizeZero), label->frame().size);
    EXPECT_GT(label->frame().size.width, 0);
}

TEST_F(NSLayoutConstraintTest, AChainOfSiblingsSettlesWhateverTheOrderOfTheSubviews) {
    // The rows are added last first, so each is first placed against a sibling not yet placed.
    std::map<std::string, std::shared_ptr<UIView>> rows;
    for (const char* name : {"e", "d", "c", "b", "a"}) {
        rows[name] = std::make_shared<UIView>();
        rows[name]->translatesAutoresizingMaskIntoConstraints = false;
        superview->addSubview(rows[name]);
    }
    superview->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
        "V:|-(4)-[a(10)][b(20)]-(2)-[c(10)][d(10)][e(10)]", NSLayoutFormatOptionsNone, {}, rows));
    superview->layoutIfNeeded();
    // a runs 4..14 and b 14..34, then a 2-point gap puts c at 36, d at 46 and e at 56.
    EXPECT_EQ(4, rows["a"]->frame().origin.y);
    EXPECT_EQ(14, rows["b"]->frame().origin.y);
    EXPECT_EQ(36, rows["c"]->frame().origin.y);
    EXPECT_EQ(46, rows["d"]->frame().origin.y);
    EXPECT_EQ(56, rows["e"]->frame().origin.y);
}

TEST_F(NSLayoutConstraintTest, ContentSizeBeatsEdgesBelowRequired) {
    const auto label = std::make_shared<UILabel>();
    label->translatesAutoresizingMaskIntoConstraints = false;
    label->setFont(UIFont::systemFontOfSize(10));
    label->numberOfLines = 0;
    label->setText("A caption long enough to wrap onto several lines in a narrow column");
    superview->addSubview(label);
    // This is the height the text needs at width 100. It must exceed 20 so that the cases below
    // can tell squeezing from stretching.
    const CGFloat fitted = label->sizeThatFits({100, 0}).height;
    ASSERT_GT(fitted, 20);
    struct Case {
        UILayoutPriority bottomPriority;
        CGFloat span;
        CGFloat height;
    };
    // Required edges squeeze or stretch it; weaker ones neither.
    for (const Case& c :
         {Case{UILayoutPriorityRequired, 20, 20}, Case{UILayoutPriorityRequired, 400, 400},
          Case{999, 20, fitted}, Case{749, 400, fitted}}) {
        // Clears the previous case's constraints so each case starts on its own.
        superview->removeConstraints(superview->constraints());
        superview->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
            "H:|[label(100)]", NSLayoutFormatOptionsNone, {}, {{"label", label}}));
        superview->addConstraint(NSLayoutConstraint::constraintWithItem(
            label, NSLayoutAttribute::Top, NSLayoutRelation::Equal, superview,
            NSLayoutAttribute::Top, 1, 0));
        // The bottom is tied to the superview's top plus span, so with the top at 0, span is the
        // height the edges ask for.
        auto bottom = NSLayoutConstraint::constraintWithItem(label, NSLayoutAttribute::Bottom,
                                                             NSLayoutRelation::Equal, superview,
                                                             NSLayoutAttribute::Top, 1, c.span);
        bottom->setPriority(c.bottomPriority);
        superview->addConstraint(bottom);
        superview->layoutIfNeeded();
        EXPECT_EQ(0, label->frame().origin.y) << c.bottomPriority << " " << c.span;
        EXPECT_EQ(c.height, label->frame().size.height) << c.bottomPriority << " " << c.span;
    }
}

TEST_F(NSLayoutConstraintTest, AnInvalidatedIntrinsicSizeIsPlacedAgainFromBelow) {
    const auto inner = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
    superview->addSubview(inner);
    const auto label = std::make_shared<UILabel>();
    label->translatesAutoresizingMaskIntoConstraints = false;
    label->setFont(UIFont::systemFontOfSize(10));
    label->setText("One");
    inner->addSubview(label);
    inner->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
        "V:|-(8)-[label]", NSLayoutFormatOptionsNone, {}, {{"label", label}}));
    superview->layoutIfNeeded();
    const CGFloat oneLine = label->frame().size.height;
    label->numberOfLines = 0;
    label->setText("One\nTwo\nThree");
    // Laying out from the label itself reaches the superview that places it.
    label->invalidateIntrinsicContentSize();
    label->layoutIfNeeded();
    // Three lines are now allowed and set, so the height must grow past two one-line heights.
    EXPECT_GT(label->frame().size.height, 2 * oneLine);
    // The pass started from the label also lays out the superview, so nothing is left waiting
    // there.
    EXPECT_FALSE(superview->needsLayout());
}

TEST_F(NSLayoutConstraintTest, ActivationInstallsOnTheCommonAncestorAndRemovalUninstalls) {
    const auto constraints = format("H:|-(4)-[view]|");
    NSLayoutConstraint::activateConstraints(constraints);
    EXPECT_EQ(superview.get(), constraints[0]->owningView());
    EXPECT_TRUE(constraints[0]->isActive());

    // Removing the view from its superview deactivates the constraint and takes it off the
    // superview's list.
    view->removeFromSuperview();
    EXPECT_FALSE(constraints[0]->isActive());
    EXPECT_TRUE(superview->constraints().empty());
}

namespace {

// Vertical layouts of three siblings in a 320 x 480 view, each view's top and height as the
// solver must give them.
struct SolverCase {
    const char* name;
    std::vector<const char*> formats;
    // Per view name, the expected top and height, in points.
    std::map<std::string, std::pair<CGFloat, CGFloat>> expected;
};

// In the expected frames, the unspecified gap "-" works out to 8: a ends at 60, b starts at 68, c
// sits 10 above the bottom at 420..470, so b is 420 - 8 - 68 = 344 tall. In the inequality case, a
// must start at least 100 down and end at least 300 above the bottom, so its top can be at most
// 480 - 300 - 50 = 130; the wish for 200 at priority 500 settles at that limit.
const std::vector<SolverCase> solverCases = {
    {"a flexible member before a fixed tail",
     {"V:|[a][b(1)]|"},
     {{"a", {0, 479}}, {"b", {479, 1}}}},
    {"a chain anchored at the bottom", {"V:[a(10)][b(20)]|"}, {{"a", {450, 10}}, {"b", {460, 20}}}},
    {"a chain from the top",
     {"V:|-(4)-[a(10)][b(20)]-(2)-[c(10)]"},
     {{"a", {4, 10}}, {"b", {14, 20}}, {"c", {36, 10}}}},
    {"a flexible member between fixed ends",
     {"V:|-(10)-[a(50)]-[b]-[c(50)]-(10)-|"},
     {{"a", {10, 50}}, {"b", {68, 344}}, {"c", {420, 50}}}},
    {"a chain hung from its middle",
     {"V:[a(10)][b(20)][c(30)]", "V:|-(100)-[b]"},
     {{"a", {90, 10}}, {"b", {100, 20}}, {"c", {120, 30}}}},
    {"inequalities and the priorities of what they bound",
     {"V:|-(>=100)-[a(50)]-(>=300)-|", "V:|-(200@500)-[a]", "V:[a]-(0@250)-|"},
     {{"a", {130, 50}}}},
    {"optional sizes give way in order of priority",
     {"V:|[a(100@250)]", "V:[a(200@750)]", "V:[a(<=150)]"},
     {{"a", {0, 150}}}},
    {"an optional spacing gives way to required ones",
     {"V:|[a(100)]-(20@999)-[b(100)]-(0)-|"},
     {{"a", {0, 100}}, {"b", {380, 100}}}},
};

}  // namespace

// std::map keeps names sorted, so order starts as the first permutation and next_permutation walks
// through all of them. Each order adds the subviews differently, and each runs on a fresh
// superview with the constraints both as parsed and reversed.
TEST(ConstraintSolverTest, LayoutsDoNotDependOnTheOrderOfViewsOrConstraints) {
    for (const SolverCase& c : solverCases) {
        std::vector<std::string> order;
        for (const auto& [name, frame] : c.expected) {
            order.push_back(name);
        }
        do {
            for (const bool reversed : {false, true}) {
                const auto superview = std::make_shared<UIView>(CGRectMake(0, 0, 320, 480));
                std::map<std::string, std::shared_ptr<UIView>> views;
                for (const auto& name : order) {
                    views[name] = std::make_shared<UIView>();
                    views[name]->translatesAutoresizingMaskIntoConstraints = false;
                    superview->addSubview(views[name]);
                }
                std::vector<std::shared_ptr<NSLayoutConstraint>> constraints;
                for (const char* format : c.formats) {
                    const auto some = NSLayoutConstraint::constraintsWithVisualFormat(
                        format, NSLayoutFormatOptionsNone, {}, views);
                    // A case whose format fails to parse stops here rather than passing with
                    // nothing checked.
                    ASSERT_FALSE(some.empty()) << format;
                    constraints.insert(constraints.end(), some.begin(), some.end());
                }
                if (reversed) {
                    std::reverse(constraints.begin(), constraints.end());
                }
                superview->addConstraints(constraints);
                superview->layoutIfNeeded();
                for (const auto& [name, frame] : c.expected) {
                    const CGRect placed = views[name]->frame();
                    EXPECT_NEAR(frame.first, placed.origin.y, 1e-6) << c.name << ": " << name;
                    EXPECT_NEAR(frame.second, placed.size.height, 1e-6) << c.name << ": " << name;
                }
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST_F(NSLayoutConstraintTest, ContentGivesWayToEdgesAboveItsHuggingPriority) {
    const auto label = std::make_shared<UILabel>();
    label->translatesAutoresizingMaskIntoConstraints = false;
    label->setFont(UIFont::systemFontOfSize(10));
    label->setText("Short");
    label->setContentHuggingPriority(UILayoutPriorityDefaultLow, UILayoutConstraintAxis::Vertical);
    superview->addSubview(label);
    superview->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
        "H:|[label]", NSLayoutFormatOptionsNone, {}, {{"label", label}}));
    superview->addConstraints(NSLayoutConstraint::constraintsWithVisualFormat(
        "V:|[label]-(80@749)-|", NSLayoutFormatOptionsNone, {}, {{"label", label}}));
    superview->layoutIfNeeded();
    // The bottom gap of 80 at priority 749 outranks the label's low vertical hugging, so the label
    // stretches to 480 - 80 = 400, while its unconstrained width stays at its fitted size.
    EXPECT_EQ(400, label->frame().size.height);
    EXPECT_EQ(label->sizeThatFits(CGSizeZero).width, label->frame().size.width);
}

TEST_F(NSLayoutConstraintTest, AConflictIsLoggedOnceNamingBothAndTheLaterGivesWay) {
    lumora::test::LogCapture log;
    superview->addConstraints(format("H:|[view]"));
    superview->addConstraints(format("V:|[view(10)]"));
    auto wide = format("H:[view(100)]");
    wide[0]->identifier = "wide";
    auto narrow = format("H:[view(50)]");
    narrow[0]->identifier = "narrow";
    view->addConstraints(wide);
    view->addConstraints(narrow);
    // Both widths are required. The one added later, narrow, is the one broken, so the width is
    // 100 and the log names both.
    superview->layoutIfNeeded();
    EXPECT_EQ(100, view->frame().size.width);
    const std::string logged = log.text();
    EXPECT_THAT(logged, testing::HasSubstr("(wide)"));
    EXPECT_THAT(logged, testing::HasSubstr("breaking UIView.width == 50 (narrow)"));

    // A second layout keeps the same width and adds nothing to the log, so the conflict is
    // reported only once.
    superview->setNeedsLayout();
    superview->layoutIfNeeded();
    EXPECT_EQ(logged, log.text());
    EXPECT_EQ(100, view->frame().size.width);
}
