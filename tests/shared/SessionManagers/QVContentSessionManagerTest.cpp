/*
 * Tests of the content client against a devserver of its own. kResources pairs each relative path
 * with the call that fetches it, a predicate for the root model the result must hold, and the TTL
 * the response should yield. The table-driven tests reuse it to check sent headers, connection
 * reuse and offline rejection. Other tests override the devserver's answer to check how malformed
 * bodies, refused statuses and unparsable timestamps become errors. Standalone tests cover
 * path-component encoding, the path-to-model table, base URL selection from configure and the
 * environment setting, and max-age parsing. Tests that touch the shared instance reset it before
 * and after, so later tests start from the default.
 */
#include "shared/SessionManagers/QVContentSessionManager.h"

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/UIDevice.h"
#include "platform/net/NSURLError.h"
#include "shared/Helpers/QVKeychainHelper.h"
#include "tests/shared/Models/ModelFixtures.h"
#include "tests/shared/SessionManagers/ContentServiceTest.h"

namespace {

using Request = std::function<Promise<std::shared_ptr<QVServiceResult>>()>;

// Each instantiation is a plain function, so its address fits ResourceCase::holdsRootModel; it is
// true only when the result's entity is of that model type.
template <class Model>
bool holds(const QVServiceResult& result) {
    return result.entityOfClass<Model>() != nullptr;
}

struct ResourceCase {
    const char* path;
    Request request;
    bool (*holdsRootModel)(const QVServiceResult&);
    // Expected seconds from the response's max-age. The two user-history entries expect 0, the
    // value getTTLFromResponse gives when there is no usable max-age.
    long ttl;
};

// SequentialRequestsShareOneConnection compares the server's request count with std::size of this
// array, so adding an entry keeps that test consistent without edits.
const ResourceCase kResources[] = {
    {"app-params/iphone", QVContentSessionManager::getAppParameters, holds<QVAppParams>, 300},
    {"dashboard", QVContentSessionManager::getDashboard, holds<QVDashboard>, 60},
    {"shows", QVContentSessionManager::getAllShows, holds<QVAllShows>, 600},
    {"show/harbour-lights",
     [] { return QVContentSessionManager::getShowByIdentifier("harbour-lights"); },
     holds<QVSingleShow>, 120},
    {"video/recommended/hl-s01e01",
     [] { return QVContentSessionManager::getRecommendationsForVideoWithId("hl-s01e01"); },
     holds<QVVideoRecommendations>, 120},
    {"user/history/watching", QVContentSessionManager::getUserWatchingHistory, holds<QVUserHistory>,
     0},
    {"content/help", QVContentSessionManager::getHelp, holds<QVHelp>, 3600},
    {"content/privacy-policy", QVContentSessionManager::getPrivacyPolicy, holds<QVPrivacyPolicy>,
     3600},
    {"live-epg", QVContentSessionManager::getLiveProgrammeGuide, holds<QVLiveProgrammeGuide>, 30},
    {"user/history", QVContentSessionManager::getUserHistory, holds<QVUserHistoryRecords>, 0},
};

using QVContentSessionManagerTest = ContentServiceTest;

TEST_F(QVContentSessionManagerTest, EachResourceAnswersItsRootModelWithTheResponsesTTL) {
    // After signIn the userToken header holds the uid, so every table request below must carry
    // "viewer-1".
    signIn("viewer-1");
    for (const auto& resource : kResources) {
        const auto result = await(resource.request());
        ASSERT_TRUE(result) << resource.path;
        EXPECT_TRUE(resource.holdsRootModel(*result)) << resource.path;
        EXPECT_EQ(result->TTL, resource.ttl) << resource.path;

        const auto sent = server->lastRequest(resource.path);
        ASSERT_TRUE(sent) << resource.path;
        EXPECT_EQ(sent->method, "GET");
        EXPECT_EQ(sent->deviceType, "iphone");
        // The deviceId header is the vendor identifier rendered as a UUID string.
        EXPECT_EQ(sent->deviceId, UIDevice::currentDevice()->identifierForVendor().UUIDString());
        EXPECT_EQ(sent->userToken, "viewer-1");
    }
}

TEST_F(QVContentSessionManagerTest, SequentialRequestsShareOneConnection) {
    signIn("viewer-1");
    for (const auto& resource : kResources) {
        await(resource.request());
    }
    // Ten requests, one per table entry, all reached the server over a single connection. The test
    // fails if the client opens a new connection between sequential requests.
    EXPECT_EQ(server->totalRequestCount(), static_cast<int>(std::size(kResources)));
    EXPECT_EQ(server->connectionCount(), 1);
}

TEST_F(QVContentSessionManagerTest, AnyRequestMadeOfflineRejectsWithTheOfflineErrorAlone) {
    signIn("viewer-1");
    // With reachability off, every call must reject before sending anything; the final check that
    // the server saw zero requests enforces that.
    NetworkReachabilityManager::sharedManager().setReachable(false);
    std::vector<Request> requests;
    for (const auto& resource : kResources) {
        requests.push_back(resource.request);
    }
    // The two write calls are not in kResources, so they are appended here to cover POST and
    // DELETE offline too.
    requests.push_back(
        [] { return QVContentSessionManager::submitUserHistoryForVideoId("v", "b", 42); });
    requests.push_back(
        [] { return QVContentSessionManager::deleteUserHistoryForVideoId("v", "b"); });

    for (const auto& request : requests) {
        const NSError error = awaitError(request());
        EXPECT_EQ(error, NSError::errorWithDomain("LumoraApp", 3000));
        // The offline error carries no underlying error or detail in userInfo.
        EXPECT_TRUE(error.userInfo.is_null());
    }
    EXPECT_EQ(server->totalRequestCount(), 0);
}

// Exists only to re-export the protected static _transformError so the test can call it directly.
class ErrorMapping : public QVBaseHTTPSessionManager {
  public:
    using QVBaseHTTPSessionManager::_transformError;
};

// Only two inputs map to the offline code 3000: the URL-loading not-connected error, and
// CFNetwork's -1009 even with userInfo attached. A timeout, -1009 in another domain and a
// different CFNetwork code all come back unchanged.
TEST(QVBaseHTTPSessionManagerErrorTest, OnlyNotConnectedBecomesTheOfflineError) {
    const NSError offline = NSError::errorWithDomain(QVAppErrorDomain, 3000);
    EXPECT_EQ(ErrorMapping::_transformError(makeNSURLError(NSURLErrorNotConnectedToInternet, "u")),
              offline);
    EXPECT_EQ(ErrorMapping::_transformError(
                  NSError::errorWithDomain(kCFErrorDomainCFNetwork, -1009, {{"detail", "x"}})),
              offline);
    for (const NSError& other : {makeNSURLError(NSURLErrorTimedOut, "u"),
                                 NSError::errorWithDomain("SomeOtherDomain", -1009),
                                 NSError::errorWithDomain(kCFErrorDomainCFNetwork, -1004)}) {
        EXPECT_EQ(ErrorMapping::_transformError(other), other);
    }
}

TEST_F(QVContentSessionManagerTest, ADashboardWithABadTimestampDeepInsideRejectsAsUnexpected) {
    nlohmann::json dashboard = loadFixture("dashboard.json");
    server->overrideResponse("dashboard", {.body = dashboard.dump()});
    // The unedited fixture must succeed first, so the later rejection can come only from the one
    // edited episode.
    ASSERT_TRUE(await(QVContentSessionManager::getDashboard()));

    // Replaces the episodes of the first item in the second section with one episode whose
    // airedDate is not a timestamp.
    dashboard["sections"][1]["items"][0]["episodes"] = {
        {{"videoId", "v-1"}, {"airedDate", "last Tuesday"}}};
    server->overrideResponse("dashboard", {.body = dashboard.dump()});
    const NSError error = awaitError(QVContentSessionManager::getDashboard());

    // Code 7000 rejects the whole dashboard; no partly parsed result is fulfilled.
    EXPECT_EQ(error,
              NSError::errorWithDomain("LumoraApp.sessionManager.content.errorDomain", 7000));
}

TEST_F(QVContentSessionManagerTest, AnAcceptedBodyThatIsNoJSONObjectRejectsAsUnexpected) {
    // Each body is an array, null, a string, a number or empty, none of them a JSON object, and
    // each rejects with the same 7000 error.
    for (const char* body : {"[]", "null", "\"dashboard\"", "42", ""}) {
        server->overrideResponse("dashboard", {.body = body});
        const NSError error = awaitError(QVContentSessionManager::getDashboard());
        EXPECT_EQ(error, NSError::errorWithDomain(QVContentSessionErrorDomain, 7000)) << body;
    }
}

TEST_F(QVContentSessionManagerTest, RefusedResponsesRejectWithTheHTTPClientsOwnError) {
    struct Case {
        int status;
        const char* contentType;
        long code;
    };
    // 404 and 500 fail the serializer's status check, and 200 with text/html fails its
    // content-type check. Its own domain and code pass through unmapped, with the status in
    // userInfo.
    const Case cases[] = {
        {404, "application/json", JSONResponseSerializer::ErrorCodeBadStatus},
        {500, "application/json", JSONResponseSerializer::ErrorCodeBadStatus},
        {200, "text/html", JSONResponseSerializer::ErrorCodeUnacceptableContentType},
    };
    for (const auto& test : cases) {
        server->overrideResponse(
            "dashboard",
            {.status = test.status, .body = R"({"error":"x"})", .contentType = test.contentType});
        const NSError error = awaitError(QVContentSessionManager::getDashboard());
        EXPECT_EQ(error.domain, JSONResponseSerializer::ErrorDomain) << test.status;
        EXPECT_EQ(error.code, test.code) << test.status;
        EXPECT_EQ(error.userInfo[JSONResponseSerializer::StatusCodeErrorKey], test.status);
    }
    // The devserver's own answer for a show it doesn't have.
    const NSError missing =
        awaitError(QVContentSessionManager::getShowByIdentifier("no-such-show"));
    EXPECT_EQ(missing.code, JSONResponseSerializer::ErrorCodeBadStatus);
    EXPECT_EQ(missing.userInfo[JSONResponseSerializer::StatusCodeErrorKey], 404);
}

TEST_F(QVContentSessionManagerTest,
       AfterSignOutTheNextRequestCarriesAnEmptyTokenAndNoKeychainItem) {
    signIn("viewer-1");
    // The keychain item is set here so its removal on sign-out can be checked at the end.
    ASSERT_TRUE(QVKeychainHelper::setSharedUserId("viewer-1"));
    await(QVContentSessionManager::getDashboard());
    EXPECT_EQ(server->lastRequest("dashboard")->userToken, "viewer-1");

    QVSessionState::sharedState()->currentUserProfile = nullptr;
    // Clearing the profile and then refreshing sets the header to an empty string, not an absent
    // one, and removes the keychain's shared user id.
    QVContentSessionManager::updateUserToken();
    await(QVContentSessionManager::getDashboard());

    const auto serializer = QVContentSessionManager::sharedInstance()->requestSerializer();
    EXPECT_EQ(serializer.valueForHTTPHeaderField("userToken"), "");
    // The devserver's HTTP library drops empty header values on arrival.
    EXPECT_EQ(server->lastRequest("dashboard")->userToken.value_or(""), "");
    EXPECT_EQ(QVKeychainHelper::sharedUserId(), std::nullopt);
}

TEST_F(QVContentSessionManagerTest, AWatchPositionIsPostedAsOneRecordAndDeletedByItsIdentifiers) {
    signIn("viewer-1");
    const auto posted =
        await(QVContentSessionManager::submitUserHistoryForVideoId("hl-s01e01", "6100001", 42));
    ASSERT_TRUE(posted);
    const auto records = posted->entityOfClass<QVUserHistoryRecords>();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->history.size(), 1U);
    EXPECT_EQ(records->history[0]->videoId, "hl-s01e01");
    EXPECT_EQ(records->history[0]->brightcoveId, "6100001");
    EXPECT_EQ(records->history[0]->currentPosition, 42);
    EXPECT_EQ(server->lastRequest("user/history")->method, "POST");

    const auto deleted =
        await(QVContentSessionManager::deleteUserHistoryForVideoId("hl-s01e01", "6100001"));
    ASSERT_TRUE(deleted && deleted->entityOfClass<QVUserHistoryRecords>());
    EXPECT_TRUE(deleted->entityOfClass<QVUserHistoryRecords>()->history.empty());
    EXPECT_EQ(server->requestCount("user/history/hl-s01e01/6100001"), 1);
    EXPECT_EQ(server->lastRequest("user/history/hl-s01e01/6100001")->method, "DELETE");
}

TEST_F(QVContentSessionManagerTest, AnIdentifierStaysOneComponentOfTheResourcePath) {
    // Unescaped, ".." would climb to the API root and "?" would start a query.
    const std::pair<const char*, const char*> cases[] = {
        {"..", "%2E%2E"},
        {"harbour-lights?x=1", "harbour-lights%3Fx=1"},
        {"harbour-lights/../dashboard", "harbour-lights%2F..%2Fdashboard"},
    };
    // Each identifier is percent-encoded into a single path segment, so the server receives
    // show/<identifier> as one lookup and answers 404. For example, "harbour-lights?x=1" is sent
    // as "harbour-lights%3Fx=1", with only the "?" escaped.
    for (const auto& [showId, sent] : cases) {
        const NSError error = awaitError(QVContentSessionManager::getShowByIdentifier(showId));
        EXPECT_EQ(error.userInfo[JSONResponseSerializer::StatusCodeErrorKey], 404) << showId;
        const std::string path = std::string("show/") + showId;
        EXPECT_EQ(server->requestCount(path), 1) << showId;
        EXPECT_EQ(server->lastRequest(path)->target, std::string("/vela-api/v3/show/") + sent);
    }
    // Neither the dashboard nor the real show was requested, so no identifier escaped its segment.
    EXPECT_EQ(server->requestCount("dashboard"), 0);
    EXPECT_EQ(server->requestCount("show/harbour-lights"), 0);

    const auto manager = QVContentSessionManager::sharedInstance();
    // "a/b" becomes "a%2Fb", which resolves to one segment under show/. The path table therefore
    // still maps it to the single-show model.
    const auto url = NSURL::URLWithString("show/" + QVContentSessionManager::pathComponent("a/b"),
                                          manager->baseURL());
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString(), server->baseURL() + "show/a%2Fb");
    EXPECT_EQ(manager->modelClassForURL(*url), JSONAdapter::modelClass<QVSingleShow>());
}

TEST(QVContentSessionManagerPathTest, PathComponentsAreEncodedAsOneSegment) {
    // "/", "?", "#" and space are percent-encoded, and non-ASCII goes as UTF-8 bytes ("é" becomes
    // %C3%A9). A whole "." or ".." becomes %2E dots so it cannot act as a dot segment. Dots inside
    // "x..y" are kept, and "" stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"harbour-lights", "harbour-lights"},
        {"a/b", "a%2Fb"},
        {"a?b#c", "a%3Fb%23c"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"a b", "a%20b"},
        {"", ""},
        {"x..y", "x..y"},
        {"é", "%C3%A9"},
    };
    for (const auto& [identifier, encoded] : cases) {
        EXPECT_EQ(QVContentSessionManager::pathComponent(identifier), encoded) << identifier;
    }
}

TEST(QVContentSessionManagerPathTest, ThePathTableKnowsEveryResource) {
    QVContentSessionManager::resetSharedInstance();
    // Configured without a certificate and against a host that is never contacted, because
    // modelClassForURL only looks at the path under the base URL.
    ASSERT_TRUE(QVContentSessionManager::configure("https://content.example/vela-api/v3/"));
    const auto manager = QVContentSessionManager::sharedInstance();
    const std::pair<const char*, JSONAdapter::ModelClass> cases[] = {
        {"app-params/iphone", JSONAdapter::modelClass<QVAppParams>()},
        {"user/history/watching", JSONAdapter::modelClass<QVUserHistory>()},
        {"user/history", JSONAdapter::modelClass<QVUserHistoryRecords>()},
        {"user/history/v/b", JSONAdapter::modelClass<QVUserHistoryRecords>()},
        {"video/recommended/v", JSONAdapter::modelClass<QVVideoRecommendations>()},
        {"content/privacy-policy", JSONAdapter::modelClass<QVPrivacyPolicy>()},
    };
    for (const auto& [path, modelClass] : cases) {
        const auto url = NSURL::URLWithString(path, manager->baseURL());
        ASSERT_TRUE(url);
        EXPECT_EQ(manager->modelClassForURL(*url), modelClass) << path;
    }
    // "user/history/v/b" with two identifiers maps to records, but a third component is unknown;
    // "ipad", a bare "show" and "epg" are also unknown.
    for (const char* unknown : {"app-params/ipad", "show", "user/history/a/b/c", "epg"}) {
        EXPECT_EQ(manager->modelClassForURL(*NSURL::URLWithString(unknown, manager->baseURL())),
                  std::nullopt)
            << unknown;
    }
    QVContentSessionManager::resetSharedInstance();
}

TEST(QVContentSessionManagerPathTest, OnlyAnAbsoluteHTTPSBaseURLIsAccepted) {
    QVContentSessionManager::resetSharedInstance();
    // Rejected: http, a relative path, https with no host, and text that is not a URL.
    for (const char* bad :
         {"http://content.example/vela-api/v3/", "vela-api/v3/", "https:///x/", "not a url"}) {
        EXPECT_FALSE(QVContentSessionManager::configure(bad)) << bad;
    }
    // After every configure fails, the shared instance still uses kDefaultBaseURL.
    EXPECT_EQ(QVContentSessionManager::sharedInstance()->baseURL().absoluteString(),
              QVContentSessionManager::kDefaultBaseURL);
    QVContentSessionManager::resetSharedInstance();
}

TEST(QVContentSessionManagerPathTest, TheBaseURLComesFromTheSettingWhenItIsUsable) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://content.example/vela-api/v3/", "https://content.example/vela-api/v3/"},
        {"https://content.example/vela-api/v3", "https://content.example/vela-api/v3/"},
        {"http://content.example/vela-api/v3/", QVContentSessionManager::kDefaultBaseURL},
        {"", QVContentSessionManager::kDefaultBaseURL},
    };
    for (const auto& [setting, baseURL] : cases) {
        // The setting is read when the shared instance is created, hence the reset after each
        // setenv. A missing trailing slash is added, and http or empty falls back to the default.
        setenv(QVContentSessionManager::kBaseURLSetting, setting, 1);
        QVContentSessionManager::resetSharedInstance();
        EXPECT_EQ(QVContentSessionManager::sharedInstance()->baseURL().absoluteString(), baseURL)
            << setting;
    }
    // Unset and reset so later tests get the default base URL again.
    unsetenv(QVContentSessionManager::kBaseURLSetting);
    QVContentSessionManager::resetSharedInstance();
}

struct TTLCase {
    std::optional<const char*> cacheControl;
    long ttl;
};

TEST(QVBaseHTTPSessionManagerTTLTest, ReadsTheLastExactMaxAgeDirective) {
    // The directive name is case-sensitive and takes no spaces before "=", and s-maxage does not
    // count. Surrounding whitespace and CRLF are trimmed, and spaces after "=" are allowed, as
    // "max-age= 12" gives 12. Digits stop at the first non-digit ("120abc" gives 120), but "1=2"
    // or no digits give 0. The last max-age wins even when it is invalid, so "99, max-age=oops"
    // gives 0.
    const TTLCase cases[] = {
        {"public, max-age=300", 300},
        {"max-age=60, max-age=30", 30},
        {"no-cache", 0},
        {"Max-Age=300", 0},
        {"max-age = 300", 0},
        {"s-maxage=100", 0},
        {std::nullopt, 0},
        {"", 0},
        {" \tmax-age=45\r\n , private", 45},
        {"max-age= 12", 12},
        {"max-age=120abc", 120},
        {"max-age=abc", 0},
        {"max-age=", 0},
        {"max-age=1=2", 0},
        {"max-age=99, max-age=oops", 0},
        // Mended: a negative age is no age, and one beyond range saturates.
        {"max-age=-5", 0},
        {"max-age=99999999999999999999999", std::numeric_limits<long>::max()},
    };
    for (const auto& test : cases) {
        // The file URL and status only build a response; the result depends on the Cache-Control
        // header alone, which is absent when cacheControl is nullopt.
        HTTPResponse response(NSURL::fileURLWithPath("/"), 200);
        if (test.cacheControl) {
            response.headers.setValue(*test.cacheControl, "Cache-Control");
        }
        EXPECT_EQ(
            QVBaseHTTPSessionManager::getTTLFromResponse(RESTClientResponse(nullptr, response)),
            test.ttl)
            << test.cacheControl.value_or("(none)");
    }
}

}  // namespace
