#pragma once

#include <string>
#include <typeinfo>

// The name of an object's dynamic class, as written in the code ("QVDashboardViewController").
std::string NSStringFromClass(const std::type_info& type);

template <typename T>
std::string NSStringFromClass(const T& object) {
    return NSStringFromClass(typeid(object));
}
