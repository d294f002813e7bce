#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSURL.h"
#include "shared/Models/QVAdditionalConfiguration.h"
#include "shared/Models/QVAnalyticsConfiguration.h"
#include "shared/Models/QVBaseModel.h"

// The app parameters, fetched at every launch and every return to the foreground.
class QVAppParams : public QVBaseModel {
  public:
    // A build below it must update.
    std::optional<double> minimumBuildNumber;
    // A build below it is offered an update.
    std::optional<double> recommendedBuildNumber;
    std::optional<std::string> minimumUpdateMessage;
    std::optional<std::string> recommendedUpdateMessage;
    std::optional<NSURL> updateUrl;
    std::optional<double> termsVersion;
    std::optional<NSURL> termsUrl;
    bool isGeoblocked = false;
    // The app-wide ad parameters; nullptr when the service sent none.
    std::shared_ptr<QVAdditionalConfiguration> configuration;
    std::shared_ptr<QVAnalyticsConfiguration> analyticsConfiguration;
    // Registration and account completion require a binary gender.
    bool fullRegistration = false;
    // Casting is offered only when YES.
    bool canCast = false;

    static const JSONMapping<QVAppParams>& JSONKeyPathsByPropertyKey();
};
