/*
 * Implements the content service's client as one shared instance that is made on first use, kept
 * in a process-wide Shared record along with any base URL set by configure(). Each request method
 * fetches that instance and builds its path from identifiers escaped with pathComponent. It sends
 * the request through the base class and hands the promise to _wrapResponseForClass, which checks
 * the root model's class and attaches the response's time to live. The serializer's headers are
 * written by _updateUserToken from the session state and the device. That happens once when the
 * instance is made and again on each updateUserToken. configure() drops the instance, so the next
 * request builds one with the new URL.
 */
#include "shared/SessionManagers/QVContentSessionManager.h"

#include <cstdlib>

#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/foundation/UIDevice.h"
#include "platform/net/HTTPClient.h"
#include "shared/Helpers/QVKeychainHelper.h"
#include "shared/Models/QVAllShows.h"
#include "shared/Models/QVAppParams.h"
#include "shared/Models/QVDashboard.h"
#include "shared/Models/QVHelp.h"
#include "shared/Models/QVLiveProgrammeGuide.h"
#include "shared/Models/QVPrivacyPolicy.h"
#include "shared/Models/QVSingleShow.h"
#include "shared/Models/QVUserHistory.h"
#include "shared/Models/QVUserHistoryRecords.h"
#include "shared/Models/QVVideoRecommendations.h"
#include "shared/SessionManagers/QVSessionState.h"

namespace {

// Header names that _updateUserToken writes on the request serializer; requests sent after that
// carry them.
constexpr const char* kDeviceIdHeader = "deviceId";
constexpr const char* kDeviceTypeHeader = "deviceType";
constexpr const char* kUserTokenHeader = "userToken";

// When the instance is made, a URL set by configure() takes precedence over the environment
// setting.
struct Shared {
    std::shared_ptr<QVContentSessionManager> instance;
    std::optional<NSURL> configuredBaseURL;
};

Shared& shared() {
    return *SharedInstance<Shared>::get();
}

std::optional<NSURL> serviceURL(const std::string& text) {
    auto url = NSURL::URLWithString(text);
    if (!url || url->scheme() != "https" || !url->host() || url->host()->empty()) {
        return std::nullopt;
    }
    return url;
}

// An unset or empty setting quietly uses the default; a setting that is present but rejected is
// logged first. Dereferencing serviceURL(kDefaultBaseURL) relies on the default being an https URL
// with a host.
NSURL baseURLFromSettings() {
    const char* setting = std::getenv(QVContentSessionManager::kBaseURLSetting);
    if (setting == nullptr || *setting == '\0') {
        return *serviceURL(QVContentSessionManager::kDefaultBaseURL);
    }
    if (auto url = serviceURL(setting)) {
        return *url;
    }
    LOG_ERROR("{} is not an absolute HTTPS URL; the content service is reached at {}",
              QVContentSessionManager::kBaseURLSetting, QVContentSessionManager::kDefaultBaseURL);
    return *serviceURL(QVContentSessionManager::kDefaultBaseURL);
}

}  // namespace

// Only GET and HEAD are listed for putting parameters in the URI.
QVContentSessionManager::QVContentSessionManager(const NSURL& baseURL)
    : QVBaseHTTPSessionManager(baseURL, modelClassesByResourcePath()) {
    requestSerializer().HTTPMethodsEncodingParametersInURI = {"GET", "HEAD"};
}

// Sets the headers as soon as the instance is made, so its first request already has them. Later
// calls return the same instance until configure() or resetSharedInstance() drop it.
std::shared_ptr<QVContentSessionManager> QVContentSessionManager::sharedInstance() {
    auto& state = shared();
    if (!state.instance) {
        state.instance = std::shared_ptr<QVContentSessionManager>(new QVContentSessionManager(
            state.configuredBaseURL ? *state.configuredBaseURL : baseURLFromSettings()));
        state.instance->_updateUserToken();
    }
    return state.instance;
}

// Resets the whole Shared record, dropping both the instance and any configured URL, so the next
// sharedInstance() reads the environment again.
void QVContentSessionManager::resetSharedInstance() {
    SharedInstance<Shared>::reset();
}

// The URL is checked before anything changes, so a rejected call keeps the current instance and
// certificates. On success the instance is dropped but not rebuilt here, and callers still holding
// the old shared_ptr keep it alive. The PEM goes to HTTPClient::shared(), not to this instance;
// with no PEM the trust setting stays as it was.
bool QVContentSessionManager::configure(const std::string& baseURL,
                                        const std::optional<std::string>& trustedCertificatesPEM) {
    auto url = serviceURL(baseURL);
    if (!url) {
        return false;
    }
    shared() = Shared{.instance = nullptr, .configuredBaseURL = std::move(url)};
    if (trustedCertificatesPEM) {
        HTTPClient::shared().setTrustedCertificatesPEM(*trustedCertificatesPEM);
    }
    return true;
}

// If no instance exists yet, sharedInstance() builds one and its construction already runs
// _updateUserToken, so that first call writes the headers twice.
void QVContentSessionManager::updateUserToken() {
    sharedInstance()->_updateUserToken();
}

// A signed-out session clears the keychain item. A signed-in one with no profile id yet sends an
// empty userToken and leaves the keychain unchanged: e.g. isLoggedIn true and currentUid nullopt
// gives userToken "".
void QVContentSessionManager::_updateUserToken() {
    const auto session = QVSessionState::sharedState();
    const auto uid = session->currentUid();
    auto& serializer = requestSerializer();
    serializer.setValue(UIDevice::currentDevice()->identifierForVendor().UUIDString(),
                        kDeviceIdHeader);
    serializer.setValue(platformIdentifier(), kDeviceTypeHeader);
    serializer.setValue(uid.value_or(""), kUserTokenHeader);
    if (!session->isLoggedIn()) {
        QVKeychainHelper::clearSharedUserId();
    } else if (uid) {
        QVKeychainHelper::setSharedUserId(*uid);
    }
}

RESTClient::ModelClassesByResourcePath QVContentSessionManager::modelClassesByResourcePath() {
    return {
        {"app-params/" + platformIdentifier(), JSONAdapter::modelClass<QVAppParams>()},
        {"dashboard", JSONAdapter::modelClass<QVDashboard>()},
        {"shows", JSONAdapter::modelClass<QVAllShows>()},
        {"show/*", JSONAdapter::modelClass<QVSingleShow>()},
        {"video/recommended/*", JSONAdapter::modelClass<QVVideoRecommendations>()},
        {"user/history/*", JSONAdapter::modelClass<QVUserHistory>()},
        {"user/history/*/*", JSONAdapter::modelClass<QVUserHistoryRecords>()},
        {"user/history", JSONAdapter::modelClass<QVUserHistoryRecords>()},
        {"content/help", JSONAdapter::modelClass<QVHelp>()},
        {"content/privacy-policy", JSONAdapter::modelClass<QVPrivacyPolicy>()},
        {"live-epg", JSONAdapter::modelClass<QVLiveProgrammeGuide>()},
    };
}

// A null result or one of another class rejects with code 7000 and no user info. Otherwise the
// entity is kept with the TTL read from Cache-Control: "max-age=300" gives 300, and no directive
// gives 0. Only the fulfilled branch is handled, so a failure of the request itself, such as the
// offline 3000, passes on as it was.
template <class Model>
Promise<std::shared_ptr<QVServiceResult>> QVContentSessionManager::_wrapResponseForClass(
    const Promise<RESTClientResponse>& response) {
    return response.then([](const RESTClientResponse& answer) {
        if (!std::dynamic_pointer_cast<Model>(answer.result)) {
            return Promise<std::shared_ptr<QVServiceResult>>::rejected(NSError::errorWithDomain(
                QVContentSessionErrorDomain,
                static_cast<long>(QVContentErrorCode::UnexpectedResponse)));
        }
        return Promise<std::shared_ptr<QVServiceResult>>::fulfilled(
            std::make_shared<QVServiceResult>(answer.result, getTTLFromResponse(answer)));
    });
}

Promise<std::shared_ptr<QVServiceResult>> QVContentSessionManager::getAppParameters() {
    return _wrapResponseForClass<QVAppParams>(
        sharedInstance()->get("app-params/" + pathComponent(platformIdentifier())));
}

Promise<std::shared_ptr<QVServiceResult>> QVContentSessionManager::getDashboard() {
    return _wrapResponseForClass<QVDashboard>(sharedInstance()->get("dashboard"));
}

Promise<std::shared_ptr<QVServiceResult>> QVContentSessionManager::getAllShows() {
    return _wrapResponseForClass<QVAllShows>(sharedInstance()->get("shows"));
}

Promise<std::shared_ptr<QVServiceResult>> QVContentSessionManager::getShowByIdentifier(
    const std::string& showId) {
    return _wrapResponseForClass<QVSingleShow>(
        sharedInstance()->get("show/" + pathComponent(showId)));
}

Promise<std::shared_ptr<QVServiceResult>> QVContentSessionManager::getRecommendationsForVideoWithId(
    const std::string& videoId) {
    return _wrapResponseForClass<QVVideoRecommendations>(
        sharedInstance()->get("video/recommended/" + pathComponent(videoId)));
}

Promise<std::shared_ptr<QVServiceResult>> QVContentSessionManager::getUserWatchingHistory() {
    return _wrapResponseForClass<QVUserHistory>(sharedInstance()->get("user/history/watching"));
}

Promise<std::shared_ptr<QVServiceResult>> QVContentSessionManager::getHelp() {
    return _wrapResponseForClass<QVHelp>(sharedInstance()->get("content/help"));
}

Promise<std::shared_ptr<QVServiceResult>> QVContentSessionManager::getPrivacyPolicy() {
    return _wrapResponseForClass<QVPrivacyPolicy>(sharedInstance()->get("content/privacy-policy"));
}

Promise<std::shared_ptr<QVServiceResult>> QVContentSessionManager::getLiveProgrammeGuide() {
    return _wrapResponseForClass<QVLiveProgrammeGuide>(sharedInstance()->get("live-epg"));
}

Promise<std::shared_ptr<QVServiceResult>> QVContentSessionManager::getUserHistory() {
    return _wrapResponseForClass<QVUserHistoryRecords>(sharedInstance()->get("user/history"));
}

// The body is a one-element JSON array, e.g.
// [{"videoId":"v1","brightcoveId":"b1","currentPosition":12.5}]. The answer is checked against the
// same records model as getUserHistory.
Promise<std::shared_ptr<QVServiceResult>> QVContentSessionManager::submitUserHistoryForVideoId(
    const std::string& videoId, const std::string& brightcoveId, double currentProgress) {
    const nlohmann::json record = {
        {"videoId", videoId},
        {"brightcoveId", brightcoveId},
        {"currentPosition", currentProgress},
    };
    return _wrapResponseForClass<QVUserHistoryRecords>(
        sharedInstance()->post("user/history", nlohmann::json::array({record})));
}

// Each id is escaped on its own, so the path has exactly two components after "user/history/" and
// matches the records pattern, not the single-component history one.
Promise<std::shared_ptr<QVServiceResult>> QVContentSessionManager::deleteUserHistoryForVideoId(
    const std::string& videoId, const std::string& brightcoveId) {
    return _wrapResponseForClass<QVUserHistoryRecords>(sharedInstance()->deleteResource(
        "user/history/" + pathComponent(videoId) + "/" + pathComponent(brightcoveId)));
}
