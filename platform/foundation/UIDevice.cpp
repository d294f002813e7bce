#include "platform/foundation/UIDevice.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Log.h"

namespace {

constexpr const char* kVendorFileName = "identifierForVendor";

std::shared_ptr<UIDevice>& sharedDevice() {
    static std::shared_ptr<UIDevice> device;
    return device;
}

}  // namespace

std::shared_ptr<UIDevice> UIDevice::currentDevice() {
    auto& device = sharedDevice();
    if (!device) {
        device = std::make_shared<UIDevice>();
    }
    return device;
}

void UIDevice::resetCurrentDevice() {
    sharedDevice().reset();
}

UIUserInterfaceIdiom UIDevice::userInterfaceIdiom() const {
    return DeviceProfile::current().idiom;
}

std::string UIDevice::model() const {
    return DeviceProfile::current().model;
}

std::string UIDevice::name() const {
    return DeviceProfile::current().name;
}

std::string UIDevice::systemName() const {
    return DeviceProfile::current().systemName;
}

std::string UIDevice::systemVersion() const {
    return DeviceProfile::current().systemVersion;
}

NSUUID UIDevice::identifierForVendor() {
    if (identifierForVendor_) {
        return *identifierForVendor_;
    }
    const auto file = DataFolder::root() / kVendorFileName;
    if (const auto kept = AtomicFile::read(file)) {
        identifierForVendor_ = NSUUID::makeWithUUIDString(*kept);
        if (identifierForVendor_) {
            return *identifierForVendor_;
        }
        LOG_ERROR("The kept vendor identifier in {} is no UUID; making a new one", file.string());
    }
    identifierForVendor_ = NSUUID::UUID();
    if (!AtomicFile::write(file, identifierForVendor_->UUIDString(), 0600)) {
        LOG_ERROR("Cannot keep the vendor identifier; it will change on the next launch");
    }
    return *identifierForVendor_;
}
