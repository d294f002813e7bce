#pragma once

#include <memory>
#include <utility>

#include "shared/Models/QVAppParams.h"

// The app parameters of the last successful fetch, for the places that read them at once.
class QVAppParamsHelper {
  public:
    static std::shared_ptr<QVAppParamsHelper> sharedInstance();
    // Drops the shared instance and its parameters (between tests).
    static void resetSharedInstance();

    // nullptr before the first fetch.
    const std::shared_ptr<QVAppParams>& appParams() const { return appParams_; }
    void setAppParams(std::shared_ptr<QVAppParams> appParams) { appParams_ = std::move(appParams); }

  private:
    std::shared_ptr<QVAppParams> appParams_;
};
