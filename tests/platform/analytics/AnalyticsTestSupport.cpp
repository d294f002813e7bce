#include "AnalyticsTestSupport.h"

#include "platform/net/HTTPClient.h"
#include "services/devserver/SelfSignedCertificate.h"

using lumora::devserver::SelfSignedCertificate;

namespace lumora::test {

namespace {

const SelfSignedCertificate& serverCertificate() {
    // A function-local static, made on first use and shared by every CollectorServer in the
    // process.
    static const auto certificate = SelfSignedCertificate::make(1, "IP:127.0.0.1");
    return certificate;
}

}  // namespace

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
    // Text that does not parse fails the current test, yet a root file URL is still returned, so
    // the caller has a value to go on with.
    return parsed.value_or(NSURL::fileURLWithPath("/"));
}

}  // namespace lumora::test
