#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/NSCalendar.h"
#include "shared/Helpers/QVAnalyticsNames.h"
#include "shared/Models/QVVideoObject.h"
#include "shared/Models/QVVideoRequest.h"

class AudienceTracker;

// Event properties: string keys, string or number values. Null counts as an empty dictionary.
using QVAnalyticsParameters = nlohmann::json;

// Reports page views, actions, the player's page changes, timed events and error pages to the
// three analytics services, each event with the common user and device variables.
// Main run loop only.
class QVAnalyticsHelper {
  public:
    static constexpr const char* endpointKey = "endpoint";

    // The pipeline gets `parameters`, the audience tracker just `kruxParameters` and "endpoint".
    static void sendPageView(QVAnalyticsPage page, const QVAnalyticsParameters& parameters,
                             const QVAnalyticsParameters& kruxParameters = nullptr);
    // The audience tracker only.
    static void sendKruxPageView(QVAnalyticsPage page, const QVAnalyticsParameters& parameters);
    // Dropped when the action's gate is closed.
    static void sendAction(QVAnalyticsAction action, const QVAnalyticsParameters& parameters);
    // The audience tracker only; every attribute is prefixed with the page change's name.
    static void sendPageChange(QVAnalyticsPageChange pageChange, QVAnalyticsPage page,
                               const QVAnalyticsParameters& parameters);
    static void beginTrackingTimedEvent(QVAnalyticsTimedEvent event);
    static void endTrackingTimedEvent(QVAnalyticsTimedEvent event,
                                      const QVAnalyticsParameters& parameters);
    static void sendPageViewForErrorMessage(QVAnalyticsErrorMessage message);

    // The common variables alone, "endpoint" included.
    static QVAnalyticsParameters commonVariables();

    // A copy of `parameters` with the video's properties for `action`.
    static QVAnalyticsParameters populateParameters(const QVAnalyticsParameters& parameters,
                                                    QVAnalyticsAction action,
                                                    const std::shared_ptr<QVVideoObject>& video,
                                                    double elapsedTime, bool resumed);
    // A copy of `parameters` with the video's properties for `pageChange`.
    static QVAnalyticsParameters populateParameters(const QVAnalyticsParameters& parameters,
                                                    QVAnalyticsPageChange pageChange,
                                                    const std::shared_ptr<QVVideoObject>& video,
                                                    bool resumed);
    // `dictionary` with the up-next properties; unchanged when nothing played before.
    static QVAnalyticsParameters upNextAnalyticsParametersForRequest(
        const QVVideoRequest& request, const QVAnalyticsParameters& dictionary);

    // Empty until the audience service has named any.
    static std::vector<std::string> kruxSegmentsForCurrentUser();

    // Empty for an unknown identifier.
    static std::string pageNameForIdentifier(QVAnalyticsPage page);
    static std::string pageChangeNameForIdentifier(QVAnalyticsPageChange pageChange);
    static std::string errorMessageForType(QVAnalyticsErrorMessage message);
    static std::string endpointName();

    static const NSCalendar& sharedCalendar();
    // The one audience tracker, set up with the app's configuration identifier on first use.
    static std::shared_ptr<AudienceTracker> kruxTracker();

  private:
    static std::string _timedEventName(QVAnalyticsTimedEvent event);
    // A copy of `parameters` with each common variable set over the caller's value; of
    // `exclusions` only "endpoint" is honoured.
    static QVAnalyticsParameters _populateParametersWithCommonVariables(
        const QVAnalyticsParameters& parameters, const std::set<std::string>& exclusions = {});
    static void _sendKruxPageView(QVAnalyticsPage page, const QVAnalyticsParameters& parameters,
                                  bool settingEndpoint);
};
