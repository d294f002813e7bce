#include "platform/foundation/NSStringFromClass.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string NSStringFromClass(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}
