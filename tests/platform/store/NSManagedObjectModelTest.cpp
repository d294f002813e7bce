/*
 * Tests how a managed object model is loaded, either from a model file on disk or from parsed
 * JSON. A loaded file gives typed entities and attributes that can be looked up by name. A missing
 * or unparsable file gives no model and an error in the Cocoa domain. Well-formed JSON that breaks
 * the model's rules is refused with a corrupt-file code and a reason starting "Invalid model: ".
 */
#include <gmock/gmock.h>

#include "platform/store/NSManagedObjectModel.h"
#include "platform/store/StoreError.h"
#include "tests/platform/store/StoreTestSupport.h"

namespace {

using namespace lumora::test;

TEST(NSManagedObjectModel, ReadsEntitiesAndTypedAttributesFromAFile) {
    TemporaryFolder folder;
    const auto file = folder / "Model.momd";
    // The type words map onto the enum as the expected list below shows: "integer" becomes
    // integer64 and "double" becomes doubleNumber.
    writeText(file, R"({"entities": {"Show": {"attributes": {
        "title": "string", "aired": "date", "rating": "double", "views": "integer",
        "isNew": "boolean"}}, "Empty": {"attributes": {}}}})");

    auto model = NSManagedObjectModel::modelWithContentsOfURL(NSURL::fileURLWithPath(file));

    ASSERT_TRUE(model);
    // Empty has no attributes yet still counts, so two entities are expected.
    EXPECT_EQ(model->entitiesByName().size(), 2u);
    auto show = model->entityForName("Show");
    ASSERT_TRUE(show);
    const std::vector<std::pair<std::string, NSAttributeType>> expected{
        {"title", NSAttributeType::string},
        {"aired", NSAttributeType::date},
        {"rating", NSAttributeType::doubleNumber},
        {"views", NSAttributeType::integer64},
        {"isNew", NSAttributeType::boolean}};
    for (const auto& [name, type] : expected) {
        // indexOfAttribute gives an optional position into attributes(), so it is asserted before
        // it is dereferenced.
        auto index = show->indexOfAttribute(name);
        ASSERT_TRUE(index) << name;
        EXPECT_EQ(show->attributes()[*index].attributeType, type) << name;
    }
    EXPECT_FALSE(model->entityForName("Missing"));
}

TEST(NSManagedObjectModel, AMissingOrUnreadableFileGivesNoModel) {
    TemporaryFolder folder;
    // This text parses as no JSON, which must be reported with a different code from a file that
    // is not there at all.
    writeText(folder / "NotJSON.momd", "{entities");
    const std::vector<std::pair<std::filesystem::path, long>> cases{
        {folder / "Missing.momd", StoreError::fileReadNoSuchFile},
        {folder / "NotJSON.momd", StoreError::fileReadCorruptFile}};
    for (const auto& [file, code] : cases) {
        NSError error;
        EXPECT_FALSE(
            NSManagedObjectModel::modelWithContentsOfURL(NSURL::fileURLWithPath(file), &error))
            << file;
        EXPECT_EQ(error.domain, StoreError::cocoaDomain);
        EXPECT_EQ(error.code, code);
    }
}

class InvalidModel : public testing::TestWithParam<const char*> {};

// Each description below is valid JSON, so only the model rules can refuse it: a root or entities
// that are no object, an entity without attributes, an unknown or non-string type, names with
// quotes, spaces, a leading digit or no characters, _PK, and names that differ only in case,
// whether two attributes of one entity or two entities.
TEST_P(InvalidModel, IsRefusedWithAReason) {
    NSError error;
    EXPECT_FALSE(NSManagedObjectModel::modelWithJSON(nlohmann::json::parse(GetParam()), &error));
    EXPECT_EQ(error.code, StoreError::fileReadCorruptFile);
    EXPECT_THAT(error.localizedDescription(), testing::StartsWith("Invalid model: "));
}

// Names reach SQL, so anything but letters, digits and underscores is refused.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, InvalidModel,
    testing::Values(
        R"([])", R"({})", R"({"entities": []})", R"({"entities": {"Show": {}}})",
        R"({"entities": {"Show": {"attributes": {"title": "text"}}}})",
        R"({"entities": {"Show": {"attributes": {"title": 1}}}})",
        R"({"entities": {"Show\"; DROP TABLE x; --": {"attributes": {}}}})",
        R"({"entities": {"Show": {"attributes": {"ti tle": "string"}}}})",
        R"({"entities": {"Show": {"attributes": {"_PK": "integer"}}}})",
        R"({"entities": {"1Show": {"attributes": {}}}})",
        R"({"entities": {"": {"attributes": {}}}})",
        R"({"entities": {"Show": {"attributes": {"title": "string", "Title": "date"}}}})",
        R"({"entities": {"Show": {"attributes": {}}, "SHOW": {"attributes": {}}}})"));

}  // namespace
