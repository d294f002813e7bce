// lumora: the device host. It starts the embedded devserver, points the content client at it and
// loads the app parameters and the dashboard through the data manager on the run loop.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPClient.h"
#include "services/devserver/DevServer.h"
#include "shared/DataManagers/QVContentDataManager.h"
#include "shared/SessionManagers/QVContentSessionManager.h"

namespace lumora::sim {

std::string infoValue(const char* key) {
    auto value = NSBundle::mainBundle()->objectForInfoDictionaryKey(key);
    return value && value->is_string() ? value->get<std::string>() : "?";
}

std::string textOr(const std::optional<std::string>& text, const char* fallback) {
    return text ? *text : fallback;
}

void printDashboard(const QVDashboard& dashboard) {
    if (dashboard.heroItem) {
        std::printf("Hero: %s\n", textOr(dashboard.heroItem->name, "(untitled)").c_str());
    }
    for (const auto& section : dashboard.sections) {
        if (!section) {
            continue;
        }
        std::printf("\n%s\n", textOr(section->title, "(untitled section)").c_str());
        for (const auto& show : section->items) {
            if (show) {
                std::printf("  - %s\n", textOr(show->name, "(untitled)").c_str());
            }
        }
    }
}

}  // namespace lumora::sim

int main() {
    using namespace lumora::sim;
    std::printf("Lumora %s (build %s)\n", infoValue("CFBundleShortVersionString").c_str(),
                infoValue("CFBundleVersion").c_str());

    std::unique_ptr<lumora::devserver::DevServer> server;
    try {
        server = lumora::devserver::DevServer::start();
    } catch (const lumora::devserver::DevServerError& error) {
        std::fprintf(stderr, "lumora: the devserver did not start: %s\n", error.what());
        return EXIT_FAILURE;
    }
    if (!QVContentSessionManager::configure(server->baseURL(), server->certificatePEM())) {
        std::fprintf(stderr, "lumora: the devserver's URL %s is not usable\n",
                     server->baseURL().c_str());
        return EXIT_FAILURE;
    }
    std::printf("Content service: %s\n", server->baseURL().c_str());

    int status = EXIT_SUCCESS;
    RunLoop& loop = RunLoop::main();
    QVContentDataManager::getAppParametersByRefreshingData(true)
        .then([](const std::shared_ptr<QVAppParams>& appParams) {
            std::printf("App parameters: geoblocked %s, casting %s\n",
                        appParams->isGeoblocked ? "yes" : "no", appParams->canCast ? "on" : "off");
            return QVContentDataManager::getDashboardByRefreshingData(true);
        })
        .then([](const std::shared_ptr<QVDashboard>& dashboard) { printDashboard(*dashboard); })
        .catchError([&status](const NSError& error) {
            std::fprintf(stderr, "lumora: loading the dashboard failed: %s (%s %ld)\n",
                         error.localizedDescription().c_str(), error.domain.c_str(), error.code);
            status = EXIT_FAILURE;
        })
        .finally([&loop] { loop.stop(); });
    loop.run();

    // Kept-alive connections close before the server stops.
    HTTPClient::resetShared();
    return status;
}
