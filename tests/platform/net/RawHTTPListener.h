#pragma once

#include <string>
#include <thread>

namespace lumora::test {

// A plain HTTP listener on 127.0.0.1 that answers one request with "204 No Content" and keeps the
// request's head exactly as it arrived, for what a parsing server would hide (fields with empty
// values).
class RawHTTPListener {
  public:
    RawHTTPListener();
    ~RawHTTPListener();

    int port() const { return port_; }
    // The request line and header fields; waits for the one request to be answered.
    const std::string& requestHead();

  private:
    void serveOne();

    int socket_ = -1;
    int port_ = 0;
    std::string head_;
    std::thread thread_;
};

}  // namespace lumora::test
