/*
 * Checks how QVDeepLink turns URLs into typed links and when a link counts as valid. The first
 * parameterised suite sends URLs through deepLinkFromUrl. It compares the link type and the show
 * and video ids placed in userInfo, which shows that only the path is read and that segments match
 * by exact text and exact count. The second suite builds links by hand to check isValid against
 * the ids each type needs. The standalone tests cover an empty path, the log names from
 * nameForLinkType, and the text description, including an id that is not valid UTF-8.
 */
#include "shared/Helpers/QVDeepLink.h"

#include <optional>
#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// One URL and the link expected from it. An absent id means its key must not appear in userInfo at
// all.
struct UrlCase {
    std::string url;
    QVDeepLinkType type;
    std::optional<std::string> showId;
    std::optional<std::string> videoId;
};

// gtest prints a parameter through a PrintTo overload in the parameter's own namespace, so a
// failing case is named by its URL alone.
void PrintTo(const UrlCase& testCase, std::ostream* out) {
    *out << testCase.url;
}

class QVDeepLinkFromUrlTest : public testing::TestWithParam<UrlCase> {};

TEST_P(QVDeepLinkFromUrlTest, ReadsThePathOnly) {
    const auto& testCase = GetParam();
    const auto url = NSURL::URLWithString(testCase.url);
    // The assertion ends the case if the URL does not parse, so the dereference below never sees a
    // null.
    ASSERT_TRUE(url) << testCase.url;

    const auto link = QVDeepLink::deepLinkFromUrl(*url);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->linkType, testCase.type) << testCase.url;
    // This stays a null json until a key is assigned. Links with no ids must therefore carry a
    // null userInfo, because nlohmann::json does not treat null as equal to an empty object.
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

// With two segments after "shows", as in "/shows/a/b", the result is Show with the last segment
// "b" as show id. With four, as in "/shows/a/b/c/d", it is Video with "c" and "d". Three or five
// segments, "Shows" with a capital, a "/news" prefix, or "Search" with a capital all give Unknown.
// A bare host gives Unknown, but "/" gives Home. "b%20c" is decoded to "b c". A trailing slash,
// the query, the fragment, the scheme and the host are all ignored.
INSTANTIATE_TEST_SUITE_P(
    QVDeepLink, QVDeepLinkFromUrlTest,
    testing::Values(
        UrlCase{std::string(kSite) + "/", QVDeepLinkType::Home, {}, {}},
        UrlCase{std::string(kSite) + "/?utm=x#top", QVDeepLinkType::Home, {}, {}},
        UrlCase{kSite, QVDeepLinkType::Unknown, {}, {}},
        UrlCase{std::string(kSite) + "/search", QVDeepLinkType::Search, {}, {}},
        UrlCase{std::string(kSite) + "/search/x/y", QVDeepLinkType::Search, {}, {}},
        UrlCase{std::string(kSite) + "/Search", QVDeepLinkType::Unknown, {}, {}},
        UrlCase{std::string(kSite) + "/shows", QVDeepLinkType::Unknown, {}, {}},
        UrlCase{std::string(kSite) + "/shows/x", QVDeepLinkType::Unknown, {}, {}},
        UrlCase{std::string(kSite) + "/Shows/a/b", QVDeepLinkType::Unknown, {}, {}},
        UrlCase{std::string(kSite) + "/shows/a/b", QVDeepLinkType::Show, "b", {}},
        UrlCase{std::string(kSite) + "/shows/a/b/?from=mail#x", QVDeepLinkType::Show, "b", {}},
        UrlCase{std::string(kSite) + "/shows/a/b%20c", QVDeepLinkType::Show, "b c", {}},
        UrlCase{std::string(kSite) + "/shows/a/b/c", QVDeepLinkType::Unknown, {}, {}},
        UrlCase{std::string(kSite) + "/shows/a/b/c/d", QVDeepLinkType::Video, "c", "d"},
        UrlCase{std::string(kSite) + "/shows/a/b/c/d/e", QVDeepLinkType::Unknown, {}, {}},
        UrlCase{std::string(kSite) + "/news/shows/a/b", QVDeepLinkType::Unknown, {}, {}},
        UrlCase{"lumora://open/shows/a/b", QVDeepLinkType::Show, "b", {}}));

// The name is also the gtest case name, through the generator lambda below, so it must be unique
// and use only letters, digits and underscores.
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

// The fields are set directly rather than by parsing, so userInfo shapes the parser never makes,
// such as number ids or arrays, can be checked.
TEST_P(QVDeepLinkValidityTest, NeedsTheIdsOfItsType) {
    QVDeepLink link;
    link.linkType = GetParam().type;
    link.userInfo = GetParam().userInfo;
    EXPECT_EQ(link.isValid(), GetParam().valid);
}

// Both ids are present, so the Unknown and out-of-range cases fail on their type alone.
const json kBothIds = {{kQVDeepLinkUserInfoShowIdKey, "s"}, {kQVDeepLinkUserInfoVideoIdKey, "v"}};

// An id counts only when it is a string with non-blank text: "", " \n\t" and 7 all fail. Video
// needs both ids, a userInfo that is an array fails, and Home and Search pass with a null
// userInfo.
INSTANTIATE_TEST_SUITE_P(
    QVDeepLink, QVDeepLinkValidityTest,
    testing::Values(
        ValidityCase{"Unknown", QVDeepLinkType::Unknown, kBothIds, false},
        ValidityCase{"Home", QVDeepLinkType::Home, nullptr, true},
        ValidityCase{"Search", QVDeepLinkType::Search, nullptr, true},
        ValidityCase{"Show", QVDeepLinkType::Show, {{kQVDeepLinkUserInfoShowIdKey, "s"}}, true},
        ValidityCase{"ShowWithoutUserInfo", QVDeepLinkType::Show, nullptr, false},
        ValidityCase{
            "ShowWithEmptyId", QVDeepLinkType::Show, {{kQVDeepLinkUserInfoShowIdKey, ""}}, false},
        ValidityCase{"ShowWithBlankId",
                     QVDeepLinkType::Show,
                     {{kQVDeepLinkUserInfoShowIdKey, " \n\t"}},
                     false},
        ValidityCase{
            "ShowWithNumberId", QVDeepLinkType::Show, {{kQVDeepLinkUserInfoShowIdKey, 7}}, false},
        ValidityCase{"Video", QVDeepLinkType::Video, kBothIds, true},
        ValidityCase{"VideoWithoutVideoId",
                     QVDeepLinkType::Video,
                     {{kQVDeepLinkUserInfoShowIdKey, "s"}},
                     false},
        ValidityCase{"VideoWithBlankShowId",
                     QVDeepLinkType::Video,
                     {{kQVDeepLinkUserInfoShowIdKey, " "}, {kQVDeepLinkUserInfoVideoIdKey, "v"}},
                     false},
        ValidityCase{"VideoWithUserInfoNotADictionary", QVDeepLinkType::Video, json::array({"s"}),
                     false},
        ValidityCase{"OutOfRangeType", static_cast<QVDeepLinkType>(9), kBothIds, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QVDeepLinkTest, AnEmptyPathGivesALinkThatIsNotValid) {
    const auto link = QVDeepLink::deepLinkFromUrl(*NSURL::URLWithString("https://example.com"));
    EXPECT_EQ(link->linkType, QVDeepLinkType::Unknown);
    // An Unknown link is not valid, the same result the validity cases give for Unknown with both
    // ids present.
    EXPECT_FALSE(link->isValid());
}

TEST(QVDeepLinkTest, NamesEachTypeForLogs) {
    EXPECT_EQ(QVDeepLink::nameForLinkType(QVDeepLinkType::Unknown), "unknown");
    EXPECT_EQ(QVDeepLink::nameForLinkType(QVDeepLinkType::Home), "home");
    EXPECT_EQ(QVDeepLink::nameForLinkType(QVDeepLinkType::Search), "search");
    EXPECT_EQ(QVDeepLink::nameForLinkType(QVDeepLinkType::Show), "show");
    EXPECT_EQ(QVDeepLink::nameForLinkType(QVDeepLinkType::Video), "video");
    // An integer cast to the type that no named case uses still reads "unknown" rather than
    // failing.
    EXPECT_EQ(QVDeepLink::nameForLinkType(static_cast<QVDeepLinkType>(5)), "unknown");
}

// The format is "<QVDeepLink: 0x…>" with a hex address, then compact JSON holding "type" and
// "userInfo". The show id appears under the text "kQVDeepLinkUserInfoShowIdKey", and a home link
// prints its userInfo as {}.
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

// "%FF" decodes to a byte that is not valid UTF-8. The link is still a Show, and description must
// still yield text that contains the type.
TEST(QVDeepLinkTest, DescribesIdsThatAreNotUtf8) {
    const auto link =
        QVDeepLink::deepLinkFromUrl(*NSURL::URLWithString("https://e.com/shows/a/%FF"));
    EXPECT_EQ(link->linkType, QVDeepLinkType::Show);
    EXPECT_THAT(link->description(), testing::HasSubstr(R"("type":"show")"));
}

}  // namespace
