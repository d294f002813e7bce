#pragma once

#include <stdexcept>

namespace lumora::devserver {

// Why the devserver could not start: unreadable sample data, no certificate, no port.
class DevServerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace lumora::devserver
