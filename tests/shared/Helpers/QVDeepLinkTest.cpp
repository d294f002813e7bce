#include "shared/Helpers/QVDeepLink.h"

#include <optional>
#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;

struct UrlCase {
    std::string url;
    QVDeepLinkType type;
    std::optional<std::string> showId;
    std::optional<std::string> videoId;
};

void PrintTo(const UrlCase& testCase, std::ostream* out) {
    *out << testCase.url;
}

class QVDeepLinkFromUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(QVDeepLinkFromUrlTest, ReadsThePathOnly) {
    const auto& testCase = GetParam();
    const auto url = NSURL::URLWithString(testCase.url);
    ASSERT_TRUE(url) << testCase.url;

    const auto link = QVDeepLink::deepLinkFromUrl(*url);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->linkType, testCase.type) << testCase.url;
    json expectedUserInfo;
    if (testCase.showId) {
        expectedUserInfo[kQVDeepLinkUserInfoShowIdKey] = *testCase.showId;
    }
    if (testCase.videoId) {
        expectedUserInfo[kQVDeepLinkUserInfoVideoIdKey] = *testCase.videoId;
    }
    EXPECT_EQ(link->userInfo, expectedUserInfo) << testCase.url;
}

constexpr const char* kSite = "https://www.example.com";

INSTANTIATE_TEST_SUITE_P(
    QVDeepLink, QVDeepLinkFromUrlTest,
    testing::Values(
        UrlCase{std::string(kSite) + "/", QVDeepLinkTypeHome, {}, {}},
        UrlCase{std::string(kSite) + "/?utm=x#top", QVDeepLinkTypeHome, {}, {}},
        UrlCase{kSite, QVDeepLinkTypeUnknown, {}, {}},
        UrlCase{std::string(kSite) + "/search", QVDeepLinkTypeSearch, {}, {}},
        UrlCase{std::string(kSite) + "/search/x/y", QVDeepLinkTypeSearch, {}, {}},
        UrlCase{std::string(kSite) + "/Search", QVDeepLinkTypeUnknown, {}, {}},
        UrlCase{std::string(kSite) + "/shows", QVDeepLinkTypeUnknown, {}, {}},
        UrlCase{std::string(kSite) + "/shows/x", QVDeepLinkTypeUnknown, {}, {}},
        UrlCase{std::string(kSite) + "/Shows/a/b", QVDeepLinkTypeUnknown, {}, {}},
        UrlCase{std::string(kSite) + "/shows/a/b", QVDeepLinkTypeShow, "b", {}},
        UrlCase{std::string(kSite) + "/shows/a/b/?from=mail#x", QVDeepLinkTypeShow, "b", {}},
        UrlCase{std::string(kSite) + "/shows/a/b%20c", QVDeepLinkTypeShow, "b c", {}},
        UrlCase{std::string(kSite) + "/shows/a/b/c", QVDeepLinkTypeUnknown, {}, {}},
        UrlCase{std::string(kSite) + "/shows/a/b/c/d", QVDeepLinkTypeVideo, "c", "d"},
        UrlCase{std::string(kSite) + "/shows/a/b/c/d/e", QVDeepLinkTypeUnknown, {}, {}},
        UrlCase{std::string(kSite) + "/news/shows/a/b", QVDeepLinkTypeUnknown, {}, {}},
        UrlCase{"lumora://open/shows/a/b", QVDeepLinkTypeShow, "b", {}}));

struct ValidityCase {
    const char* name;
    QVDeepLinkType type;
    json userInfo;
    bool valid;
};

void PrintTo(const ValidityCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class QVDeepLinkValidityTest : public testing::TestWithParam<ValidityCase> {};

TEST_P(QVDeepLinkValidityTest, NeedsTheIdsOfItsType) {
    QVDeepLink link;
    link.linkType = GetParam().type;
    link.userInfo = GetParam().userInfo;
    EXPECT_EQ(link.isValid(), GetParam().valid);
}

const json kBothIds = {{kQVDeepLinkUserInfoShowIdKey, "s"}, {kQVDeepLinkUserInfoVideoIdKey, "v"}};

INSTANTIATE_TEST_SUITE_P(
    QVDeepLink, QVDeepLinkValidityTest,
    testing::Values(
        ValidityCase{"Unknown", QVDeepLinkTypeUnknown, kBothIds, false},
        ValidityCase{"Home", QVDeepLinkTypeHome, nullptr, true},
        ValidityCase{"Search", QVDeepLinkTypeSearch, nullptr, true},
        ValidityCase{"Show", QVDeepLinkTypeShow, {{kQVDeepLinkUserInfoShowIdKey, "s"}}, true},
        ValidityCase{"ShowWithoutUserInfo", QVDeepLinkTypeShow, nullptr, false},
        ValidityCase{
            "ShowWithEmptyId", QVDeepLinkTypeShow, {{kQVDeepLinkUserInfoShowIdKey, ""}}, false},
        ValidityCase{"ShowWithBlankId",
                     QVDeepLinkTypeShow,
                     {{kQVDeepLinkUserInfoShowIdKey, " \n\t"}},
                     false},
        ValidityCase{
            "ShowWithNumberId", QVDeepLinkTypeShow, {{kQVDeepLinkUserInfoShowIdKey, 7}}, false},
        ValidityCase{"Video", QVDeepLinkTypeVideo, kBothIds, true},
        ValidityCase{"VideoWithoutVideoId",
                     QVDeepLinkTypeVideo,
                     {{kQVDeepLinkUserInfoShowIdKey, "s"}},
                     false},
        ValidityCase{"VideoWithBlankShowId",
                     QVDeepLinkTypeVideo,
                     {{kQVDeepLinkUserInfoShowIdKey, " "}, {kQVDeepLinkUserInfoVideoIdKey, "v"}},
                     false},
        ValidityCase{"VideoWithUserInfoNotADictionary", QVDeepLinkTypeVideo, json::array({"s"}),
                     false},
        ValidityCase{"OutOfRangeType", static_cast<QVDeepLinkType>(9), kBothIds, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QVDeepLinkTest, AnEmptyPathGivesALinkThatIsNotValid) {
    const auto link = QVDeepLink::deepLinkFromUrl(*NSURL::URLWithString("https://example.com"));
    EXPECT_EQ(link->linkType, QVDeepLinkTypeUnknown);
    EXPECT_FALSE(link->isValid());
}

TEST(QVDeepLinkTest, NamesEachTypeForLogs) {
    EXPECT_EQ(QVDeepLink::nameForLinkType(QVDeepLinkTypeUnknown), "unknown");
    EXPECT_EQ(QVDeepLink::nameForLinkType(QVDeepLinkTypeHome), "home");
    EXPECT_EQ(QVDeepLink::nameForLinkType(QVDeepLinkTypeSearch), "search");
    EXPECT_EQ(QVDeepLink::nameForLinkType(QVDeepLinkTypeShow), "show");
    EXPECT_EQ(QVDeepLink::nameForLinkType(QVDeepLinkTypeVideo), "video");
    EXPECT_EQ(QVDeepLink::nameForLinkType(static_cast<QVDeepLinkType>(5)), "unknown");
}

TEST(QVDeepLinkTest, DescribesClassAddressTypeAndUserInfo) {
    const auto show = QVDeepLink::deepLinkFromUrl(*NSURL::URLWithString("https://e.com/shows/a/b"));
    EXPECT_THAT(
        show->description(),
        testing::MatchesRegex(
            R"(<QVDeepLink: 0x[0-9a-f]+> \{"type":"show","userInfo":\{"kQVDeepLinkUserInfoShowIdKey":"b"\}\})"));

    const auto home = QVDeepLink::deepLinkFromUrl(*NSURL::URLWithString("https://e.com/"));
    EXPECT_THAT(
        home->description(),
        testing::MatchesRegex(R"(<QVDeepLink: 0x[0-9a-f]+> \{"type":"home","userInfo":\{\}\})"));
}

TEST(QVDeepLinkTest, DescribesIdsThatAreNotUtf8) {
    const auto link =
        QVDeepLink::deepLinkFromUrl(*NSURL::URLWithString("https://e.com/shows/a/%FF"));
    EXPECT_EQ(link->linkType, QVDeepLinkTypeShow);
    EXPECT_THAT(link->description(), testing::HasSubstr(R"("type":"show")"));
}

}  // namespace
