// A fixed number of threads for slow work (a password hash, a database call, a
// replay's check) apart from the threads that serve the sockets, with a bounded
// queue: work past the bound is refused at once instead of piling up.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace service {

class WorkerPool {
public:
    WorkerPool(unsigned threads, std::size_t maxWaiting);
    // Finishes the work already taken, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False, and the work is not run, when the queue is full.
    bool trySubmit(std::function<void()> work);
    std::size_t waiting() const;
    // How many of the threads are at work.
    std::size_t busy() const;

private:
    void work();

    const std::size_t maxWaiting_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::size_t busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace service
