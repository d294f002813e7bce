#pragma once

#include <string>
#include <typeinfo>

// The name of an object's dynamic class without its namespaces, as the class is written
// ("QVDashboardViewController").
std::string NSStringFromClass(const std::type_info& type);

template <typename T>
std::string NSStringFromClass(const T& object) {
    return NSStringFromClass(typeid(object));
}
