#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

namespace lumora::devserver {

// The server's worker threads, as httplib's task queue: each accepted connection is a job that
// holds a worker for as long as the connection stays open. The pool tells `waitingChanged` how
// many connections wait with no worker free (called under the pool's lock, so it must not call
// back), which lets idle keep-alive connections be closed for them.
class WorkerPool : public httplib::TaskQueue {
  public:
    WorkerPool(std::size_t threads, std::function<void(std::size_t waiting)> waitingChanged);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void enqueue(std::function<void()> job) override;
    // Serves the jobs already queued, then ends every thread.
    void shutdown() override;

  private:
    void _work();
    void _reportWaiting();

    std::function<void(std::size_t)> waitingChanged_;
    std::mutex mutex_;
    std::condition_variable jobAdded_;
    std::deque<std::function<void()>> jobs_;
    std::size_t idleWorkers_ = 0;
    bool shuttingDown_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace lumora::devserver
