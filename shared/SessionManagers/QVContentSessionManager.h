#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSURL.h"
#include "platform/promise/Promise.h"
#include "shared/Models/QVServiceResult.h"
#include "shared/SessionManagers/QVBaseHTTPSessionManager.h"

// The content service's client. Every request carries the headers "deviceId", "deviceType" and
// "userToken" and answers a QVServiceResult whose entity is the resource's root model; a
// response that gives no model of that class rejects with (QVContentSessionErrorDomain, 7000),
// and a request made offline with (QVAppErrorDomain, 3000).
//
// The base URL is the LUMORA_CONTENT_BASE_URL setting (environment), kDefaultBaseURL when it is
// not set; an HTTPS URL is required, and a bad setting is logged and the default used. The host
// and tests may call configure() instead. The HTTP client's trust anchors are its own (the
// system's, or the LUMORA_CA_FILE setting) unless configure() is given a PEM.
class QVContentSessionManager : public QVBaseHTTPSessionManager {
  public:
    static constexpr const char* kBaseURLSetting = "LUMORA_CONTENT_BASE_URL";
    static constexpr const char* kDefaultBaseURL = "https://127.0.0.1:8443/vela-api/v3/";

    // Made on first use with the current settings; making it sets the headers.
    static std::shared_ptr<QVContentSessionManager> sharedInstance();
    // Drops the shared instance and any configure() (between tests).
    static void resetSharedInstance();
    // Uses `baseURL` in place of the setting and, when given, trusts exactly the certificates
    // of `trustedCertificatesPEM` from now on; the shared instance is made anew on its next use.
    // Answers NO, and changes nothing, when `baseURL` is not an absolute HTTPS URL.
    static bool configure(const std::string& baseURL,
                          const std::optional<std::string>& trustedCertificatesPEM = std::nullopt);

    // Sets the headers afresh from the session state and the device, and keeps the signed-in
    // user's id in the shared keychain item (or clears it when no session is valid). Requests
    // already sent keep their headers.
    static void updateUserToken();

    // Resource path patterns (relative to the base URL) and their root model classes.
    static ModelClassesByResourcePath modelClassesByResourcePath();

    static Promise<std::shared_ptr<QVServiceResult>> getAppParameters();
    static Promise<std::shared_ptr<QVServiceResult>> getDashboard();
    static Promise<std::shared_ptr<QVServiceResult>> getAllShows();
    static Promise<std::shared_ptr<QVServiceResult>> getShowByIdentifier(const std::string& showId);
    static Promise<std::shared_ptr<QVServiceResult>> getRecommendationsForVideoWithId(
        const std::string& videoId);
    static Promise<std::shared_ptr<QVServiceResult>> getUserWatchingHistory();
    static Promise<std::shared_ptr<QVServiceResult>> getHelp();
    static Promise<std::shared_ptr<QVServiceResult>> getPrivacyPolicy();
    static Promise<std::shared_ptr<QVServiceResult>> getLiveProgrammeGuide();
    static Promise<std::shared_ptr<QVServiceResult>> getUserHistory();
    // POSTs the watch position (seconds) of a video; answers the user's watch records.
    static Promise<std::shared_ptr<QVServiceResult>> submitUserHistoryForVideoId(
        const std::string& videoId, const std::string& brightcoveId, double currentProgress);
    // Deletes the video's watch record; answers the user's watch records.
    static Promise<std::shared_ptr<QVServiceResult>> deleteUserHistoryForVideoId(
        const std::string& videoId, const std::string& brightcoveId);

  private:
    explicit QVContentSessionManager(const NSURL& baseURL);

    void _updateUserToken();
    // Turns a response into a result when it gave a `Model`, else into the 7000 error.
    template <class Model>
    static Promise<std::shared_ptr<QVServiceResult>> _wrapResponseForClass(
        const Promise<RESTClientResponse>& response);
};
