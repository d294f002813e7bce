#pragma once

#include "shared/Models/QVBaseModel.h"

// The gates of the detailed analytics actions.
class QVAnalyticsConfiguration : public QVBaseModel {
  public:
    bool detailedVideoTracking = false;
    bool detailedStaticTracking = false;

    static const JSONMapping<QVAnalyticsConfiguration>& JSONKeyPathsByPropertyKey();
};
