/*
 * Reads the bundle's build and version entries and the device's idiom, model and system version on
 * every call. Numeric parsing goes through QVIntegerValue, so odd or huge values saturate or stop
 * at the first non-digit instead of failing.
 */
#include "shared/Helpers/QVVersionHelper.h"

#include <array>

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/UIDevice.h"
#include "shared/Helpers/QVIntegerValue.h"

namespace {

constexpr const char* kBuildNumberKey = "CFBundleVersion";
constexpr const char* kVersionNumberKey = "CFBundleShortVersionString";

}  // namespace

long QVVersionHelper::currentBuildNumber() {
    const auto value = NSBundle::mainBundle()->objectForInfoDictionaryKey(kBuildNumberKey);
    if (!value) {
        return 0;
    }
    // A text build number such as "2.5.1" reads only its leading integer, 2.
    if (value->is_string()) {
        return QVIntegerValue::fromText(value->get<std::string>());
    }
    // A numeric entry is truncated toward zero, so 120.9 gives 120.
    if (value->is_number()) {
        return QVIntegerValue::fromNumber(value->get<double>());
    }
    // Any other kind of value, such as a dictionary, counts as no build number.
    return 0;
}

std::optional<std::string> QVVersionHelper::currentVersionNumber() {
    const auto value = NSBundle::mainBundle()->objectForInfoDictionaryKey(kVersionNumberKey);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return value->get<std::string>();
}

bool QVVersionHelper::isBuildOutOfDateComparedToBuildNumber(std::optional<double> buildNumber) {
    // A required 120.9 truncates to 120, so build 120 is not out of date but 119 is.
    const long required = buildNumber ? QVIntegerValue::fromNumber(*buildNumber) : 0;
    return currentBuildNumber() < required;
}

std::string QVVersionHelper::platformIdentifier() {
    // Any idiom other than pad, not just phone, reports "iphone".
    return UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiom::Pad ? "ipad" : "iphone";
}

std::string QVVersionHelper::deviceIdentifier() {
    return "Apple " + UIDevice::currentDevice()->model();
}

std::string QVVersionHelper::operatingSystemVersion() {
    // Major, minor and patch of a version text such as "9.3"; missing parts count 0.
    std::array<long, 3> parts{};
    const std::string version = UIDevice::currentDevice()->systemVersion();
    std::size_t start = 0;
    for (auto& part : parts) {
        // After the last part start is set one past the end, and this check stops there; without
        // it substr would throw std::out_of_range. For "9.3", parts are 9, then 3, then the loop
        // breaks, giving "iOS 9.3.0".
        if (start > version.size()) {
            break;
        }
        const std::size_t dot = version.find('.', start);
        // When no dot follows, dot - start is huge, and substr clamps it to the rest of the text.
        part = QVIntegerValue::fromText(std::string_view(version).substr(start, dot - start));
        start = dot == std::string::npos ? version.size() + 1 : dot + 1;
    }
    return "iOS " + std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
           std::to_string(parts[2]);
}
