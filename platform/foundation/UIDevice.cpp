/*
 * The shared device comes from SharedInstance, and its texts come from the installed DeviceProfile
 * on each call. Its vendor identifier comes from memory, else from a file in the data folder, else
 * it is made new and written there.
 */
#include "platform/foundation/UIDevice.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/SharedInstance.h"

namespace {

constexpr const char* kVendorFileName = "identifierForVendor";

}  // namespace

std::shared_ptr<UIDevice> UIDevice::currentDevice() {
    return SharedInstance<UIDevice>::get();
}

void UIDevice::resetCurrentDevice() {
    SharedInstance<UIDevice>::reset();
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
    // Once known, the identifier stays in this object, so the file is read or written at most once
    // per UIDevice.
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
    // Reached with no kept file or a kept text that is no UUID. The new identifier is returned
    // even when writing fails, and then it lasts for this object only.
    identifierForVendor_ = NSUUID::UUID();
    if (!AtomicFile::write(file, identifierForVendor_->UUIDString(), 0600)) {
        LOG_ERROR("Cannot keep the vendor identifier; it will change on the next launch");
    }
    return *identifierForVendor_;
}
