#pragma once

#include <optional>
#include <string>

#include "platform/foundation/NSURL.h"
#include "shared/Models/QVBaseModel.h"

// A stream with server-side ads. Its URL carries "%5Bdeviceid%5D" and "%5Bb64-deviceid%5D",
// filled by qv_urlWithDeviceId before playing.
class QVOnceRendition : public QVBaseModel {
  public:
    std::optional<NSURL> url;
    std::optional<std::string> brightcoveId;

    static const JSONMapping<QVOnceRendition>& JSONKeyPathsByPropertyKey();
};
