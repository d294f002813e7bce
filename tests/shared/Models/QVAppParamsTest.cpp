/*
 * Verifies that the app-params fixture maps into QVAppParams, how its boolean fields accept
 * loosely typed input, and that a document with no nested configuration, or with no keys at all,
 * still yields a model. canCast and geoblock accept strings, numbers and null. fullRegistration
 * accepts numbers, booleans and null but rejects a string, which fails the whole document.
 */
#include "shared/Models/QVAppParams.h"

#include <gtest/gtest.h>

#include "tests/shared/Models/ModelFixtures.h"

namespace {

using namespace lumora::test;

TEST(QVAppParamsTest, MapsTheAppParameters) {
    const auto params = mapFixture<QVAppParams>("app-params.json");
    ASSERT_TRUE(params);
    EXPECT_EQ(params->minimumBuildNumber, 100);
    EXPECT_EQ(params->recommendedBuildNumber, 125);
    EXPECT_EQ(params->minimumUpdateMessage, "This version is no longer supported. Please update.");
    EXPECT_EQ(params->recommendedUpdateMessage, "A new version is available.");
    EXPECT_EQ(params->updateUrl->absoluteString(), "https://apps.lumora.test/update");
    EXPECT_EQ(params->termsVersion, 3);
    EXPECT_EQ(params->termsUrl->absoluteString(), "https://www.lumora.test/terms");
    EXPECT_TRUE(params->isGeoblocked);
    ASSERT_TRUE(params->configuration);
    EXPECT_EQ(params->configuration->staticAdParams,
              nlohmann::json({{"slotname", "/lumora/app"}, {"platform", "iphone"}}));
    ASSERT_TRUE(params->analyticsConfiguration);
    EXPECT_TRUE(params->analyticsConfiguration->detailedVideoTracking);
    EXPECT_FALSE(params->analyticsConfiguration->detailedStaticTracking);
    EXPECT_TRUE(params->fullRegistration);
    EXPECT_FALSE(params->canCast);
}

TEST(QVAppParamsTest, NamedBooleanFieldsReadStringsAndDefaultOnesDoNot) {
    const struct {
        const char* key;
        nlohmann::json value;
        std::optional<bool> expected;  // no value: the document fails
    } cases[] = {
        {"canCast", "false", false},
        {"canCast", "true", true},
        {"canCast", 1, true},
        {"canCast", nullptr, false},
        {"canCast", nlohmann::json::array(), std::nullopt},
        {"geoblock", "0", false},
        {"fullRegistration", true, true},
        {"fullRegistration", 0, false},
        {"fullRegistration", "true", std::nullopt},
        {"fullRegistration", nullptr, false},
    };
    for (const auto& c : cases) {
        nlohmann::json document = loadFixture("app-params.json");
        // Setting the key to null instead of erasing it shows that null reads as false for each of
        // these fields.
        document[c.key] = c.value;
        const auto result = JSONAdapter::modelOfClass<QVAppParams>(document);
        // Mapping must succeed exactly when an expected value is given, so an array for canCast or
        // the string "true" for fullRegistration must fail it.
        ASSERT_EQ(result.ok(), c.expected.has_value()) << c.key << " " << c.value;
        if (!c.expected) {
            continue;
        }
        const QVAppParams& params = *result.model();
        // The JSON key geoblock lands in the isGeoblocked member, so the key name picks which
        // member is read.
        const bool read = std::string(c.key) == "canCast"    ? params.canCast
                          : std::string(c.key) == "geoblock" ? params.isGeoblocked
                                                             : params.fullRegistration;
        EXPECT_EQ(read, *c.expected) << c.key << " " << c.value;
    }
}

TEST(QVAppParamsTest, WithoutConfigurationThereAreNoAppWideAdParameters) {
    nlohmann::json document = loadFixture("app-params.json");
    document.erase("configuration");
    document.erase("analyticsConfiguration");
    const auto params = mapDocument<QVAppParams>(document);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->configuration, nullptr);
    EXPECT_EQ(params->analyticsConfiguration, nullptr);

    // An empty object maps without error: optional numbers stay std::nullopt and canCast falls
    // back to false.
    const auto bare = mapDocument<QVAppParams>(nlohmann::json::object());
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->minimumBuildNumber, std::nullopt);
    EXPECT_FALSE(bare->canCast);
}

}  // namespace
