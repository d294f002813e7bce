#pragma once

#include "tests/platform/cast/CastStage.h"
#include "tests/platform/media/MediaScenario.h"

namespace lumora::test {

// The cast stage on a media scenario of its own.
class CastScenario : public MediaScenario, public CastStage {
  protected:
    CastScenario() : CastStage(*server) {}
};

}  // namespace lumora::test
