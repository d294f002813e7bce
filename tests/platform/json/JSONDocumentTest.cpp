#include "platform/json/JSONDocument.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/json/JSONTransformer.h"

namespace {

// A string with room to spare is parsed where it lies; what its buffer holds past the end (left
// there by a longer text) is not part of the text.
TEST(JSONDocumentTest, AStringWithSpareCapacityIsReadOnlyToItsEnd) {
    const struct {
        std::string whole;
        std::size_t length;
        std::optional<nlohmann::json> expected;
    } cases[] = {
        {R"([1, 2] , 3] and more text than the bulk parser's padding, to be sure of it)", 6,
         nlohmann::json{1, 2}},
        {R"({"a": 1} and more text than the bulk parser's padding, to be sure of it)", 5,
         std::nullopt},
        {R"("text" and more text than the bulk parser's padding, to be sure of it)", 4,
         std::nullopt},
    };
    for (const auto& c : cases) {
        std::string text = c.whole;
        text.reserve(text.size() + 128);
        text.resize(c.length);
        const JSONDocument document(text);
        ASSERT_EQ(document.isValid(), c.expected.has_value()) << text;
        if (c.expected) {
            EXPECT_EQ(document.root().copy(JSONTransformers::kMaximumDictionaryDepth), c.expected);
        } else {
            EXPECT_FALSE(document.problem().empty());
        }
    }
}

}  // namespace
