#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace lumora::sim {

// The viewer server's open connections. A worker thread serves one connection at a time, so a
// few clients that drip a request's headers or body, or connect and send nothing, would
// otherwise hold every worker while a command waits: each connection has `requestDeadline` from
// its accept, and keep-alive + `requestDeadline` from each answer, to send a request whole,
// headers and body (a request may wait unread for a worker, and gets `requestDeadline` again
// when one takes it), and one that is late is shut down, which frees its worker at once.
// Safe from any thread.
//
// Plain HTTP gives no hook for a new connection: the server's task queue calls accepted() as it
// is handed one, and the socket is found among the process's descriptors, the one connected to
// the server's port that isn't tracked yet.
class ViewerConnections {
  public:
    using Clock = std::chrono::steady_clock;

    ViewerConnections(Clock::duration requestDeadline, Clock::duration keepAlive);
    ~ViewerConnections();
    ViewerConnections(const ViewerConnections&) = delete;
    ViewerConnections& operator=(const ViewerConnections&) = delete;

    void setPort(int port);
    // A connection was accepted; the key to pass to closed() once it is.
    std::optional<int> accepted();
    void closed(std::optional<int> socket);
    // A worker has taken the connection.
    void serving(std::optional<int> socket);
    // A request has arrived whole from the client at `remotePort`.
    void noteWholeRequest(int remotePort);
    // The answer to that client's request has gone out.
    void noteAnswer(int remotePort);

  private:
    struct Connection {
        int remotePort;
        std::optional<Clock::time_point> deadline;
        bool served = false;
    };

    const Clock::duration requestDeadline_;
    const Clock::duration keepAlive_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable deadlinesChanged_;
    std::map<int, Connection> connections_;
    bool stopping_ = false;
    std::thread watchdog_;

    void _setDeadline(int remotePort, std::optional<Clock::time_point> deadline);
    void _cutOffLateClients();
};

}  // namespace lumora::sim
