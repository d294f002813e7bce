#include <cstdio>
#include <variant>

#include "shared/Categories/JSONModel+QVValueTransformers.h"
#include "shared/Helpers/QVVersionHelper.h"

// Reads a timestamp, and the version from the app's resources, through the data layer; fails
// when either is missing or wrong.
int main() {
    const auto date = QVValueTransformers::dateFromISO8601Timestamp("2016-03-01T10:00:00Z");
    const auto* instant = std::get_if<NSDate>(&date);
    if (!instant || instant->timeIntervalSince1970() != 1456826400) {
        std::fputs("the data layer read the timestamp wrongly\n", stderr);
        return 1;
    }
    const auto version = QVVersionHelper::currentVersionNumber();
    if (!version) {
        std::fputs("the app's resources were not found\n", stderr);
        return 1;
    }
    std::printf("version %s, build %ld\n", version->c_str(), QVVersionHelper::currentBuildNumber());
    return 0;
}
