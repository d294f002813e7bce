#pragma once

#include <string>
#include <typeinfo>

#include "platform/foundation/NSStringFromClass.h"

// The identifier a cell or reusable view class is registered and dequeued under: its class
// name, so each subclass has its own.
template <typename View>
std::string QVReuseIdentifier() {
    return NSStringFromClass(typeid(View));
}
