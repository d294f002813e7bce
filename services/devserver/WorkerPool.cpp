/*
 * Runs httplib's jobs on a fixed set of threads that wait on one condition variable over a shared
 * queue. enqueue and each worker report, under the lock, how many queued jobs exceed the idle
 * workers. Shutdown lets the workers drain the queue, then joins them.
 */
#include "services/devserver/WorkerPool.h"

namespace lumora::devserver {

WorkerPool::WorkerPool(std::size_t threads, std::function<void(std::size_t waiting)> waitingChanged)
    : waitingChanged_(std::move(waitingChanged)) {
    for (std::size_t thread = 0; thread < threads; ++thread) {
        threads_.emplace_back([this] { _work(); });
    }
}

// shutdown may already have run; the joinable check makes a second call join nothing.
WorkerPool::~WorkerPool() {
    shutdown();
}

void WorkerPool::enqueue(std::function<void()> job) {
    {
        std::scoped_lock lock(mutex_);
        jobs_.push_back(std::move(job));
        _reportWaiting();
    }
    jobAdded_.notify_one();
}

void WorkerPool::shutdown() {
    {
        std::scoped_lock lock(mutex_);
        shuttingDown_ = true;
    }
    jobAdded_.notify_all();
    for (auto& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void WorkerPool::_work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ++idleWorkers_;
            jobAdded_.wait(lock, [this] { return !jobs_.empty() || shuttingDown_; });
            --idleWorkers_;
            // The queue is empty here only when shutting down, so queued jobs all run before a
            // worker exits.
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            _reportWaiting();
        }
        // Runs outside the lock so enqueue and other workers proceed while a connection is served.
        job();
    }
}

// A worker that was told of a job but has not woken yet still counts as free.
void WorkerPool::_reportWaiting() {
    if (waitingChanged_) {
        waitingChanged_(jobs_.size() > idleWorkers_ ? jobs_.size() - idleWorkers_ : 0);
    }
}

}  // namespace lumora::devserver
