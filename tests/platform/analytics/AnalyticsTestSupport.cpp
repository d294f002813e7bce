#include "AnalyticsTestSupport.h"

#include "platform/analytics/AudienceTracker.h"
#include "platform/analytics/EventPipeline.h"
#include "platform/analytics/ProductAnalytics.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "services/devserver/SelfSignedCertificate.h"

using lumora::devserver::SelfSignedCertificate;

namespace {

const SelfSignedCertificate& serverCertificate() {
    static const auto certificate = SelfSignedCertificate::make(1, "IP:127.0.0.1");
    return certificate;
}

}  // namespace

AnalyticsTest::AnalyticsTest() : savedRoot_(DataFolder::root()) {
    folder_.emplace();
    DataFolder::setRoot(folder_->path());
}

AnalyticsTest::~AnalyticsTest() {
    EventPipeline::resetSharedPipeline();
    AudienceTracker::resetSharedTracker();
    ProductAnalytics::resetSharedInstance();
    HTTPClient::resetShared();
    NetworkReachabilityManager::resetSharedManager();
    RunLoop::main().reset();
    DataFolder::setRoot(savedRoot_);
    folder_.reset();
}

CollectorServer::CollectorServer() : server(serverCertificate()) {
    collector.registerRoutes(server.routes());
    server.start();
    HTTPClient::shared().setTrustedCertificatesPEM(serverCertificate().pem());
    HTTPClient::shared().setTimeoutInterval(10);
}

CollectorServer::~CollectorServer() {
    HTTPClient::resetShared();
}

NSURL CollectorServer::URL(const std::string& path) const {
    return url(server.URL(path));
}

nlohmann::json withoutTime(nlohmann::json event) {
    event.erase("time");
    return event;
}

NSURL url(const std::string& text) {
    auto parsed = NSURL::URLWithString(text);
    EXPECT_TRUE(parsed) << text;
    return parsed.value_or(NSURL::fileURLWithPath("/"));
}
