/*
 * Turns a type_info into a readable class name by demangling it through the C++ ABI and removing
 * the namespaces in front of the class.
 */
#include "platform/foundation/NSStringFromClass.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string NSStringFromClass(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    // When demangling fails, the raw type name is kept.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The platform's classes live in no namespace: keep the class's own name.
    const auto templateStart = name.find('<');
    // The search runs back from the first '<', so template arguments keep their namespaces:
    // "ns::Box<ns::Item>" becomes "Box<ns::Item>".
    const auto qualifier = name.rfind("::", templateStart);
    if (qualifier != std::string::npos) {
        name.erase(0, qualifier + 2);
    }
    return name;
}
