/*
 * Checks help content and the privacy policy. Help maps as titled groups of questions whose HTML
 * answers are kept as given. The privacy policy maps as an ordered list of paragraph strings.
 */
#include "shared/Models/QVHelp.h"

#include <gtest/gtest.h>

#include "shared/Models/QVPrivacyPolicy.h"
#include "tests/shared/Models/ModelFixtures.h"

namespace {

using namespace lumora::test;

TEST(QVHelpTest, MapsGroupsOfQuestionsWithTheirHTMLAnswers) {
    const auto help = mapFixture<QVHelp>("help.json");
    ASSERT_TRUE(help);
    ASSERT_EQ(help->content.size(), 2u);
    EXPECT_EQ(help->content[0]->title, "Watching");
    ASSERT_EQ(help->content[0]->questions.size(), 2u);
    EXPECT_EQ(help->content[0]->questions[1]->question, "Can I cast?");
    EXPECT_EQ(help->content[0]->questions[1]->answer, "<p>Yes, to a <b>cast</b> device.</p>");
    EXPECT_TRUE(help->content[1]->questions.empty());

    // An empty content array gives a valid model with no groups rather than a failure.
    const auto empty = mapDocument<QVHelp>({{"content", nlohmann::json::array()}});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->content.empty());
}

TEST(QVHelpTest, MapsThePrivacyParagraphsInOrder) {
    const auto policy = mapFixture<QVPrivacyPolicy>("privacy-policy.json");
    ASSERT_TRUE(policy);
    EXPECT_EQ(policy->content, (std::vector<std::string>{
                                   "We collect what we need to run the service.",
                                   "You can ask us what we hold about you.",
                               }));
    // One paragraph that is not a string fails the whole policy, and the error names that
    // paragraph's index.
    EXPECT_EQ(mappingFailure<QVPrivacyPolicy>({{"content", {"a", {{"p", "b"}}}}}),
              "content[1]: Expected a string, got object");
}

}  // namespace
