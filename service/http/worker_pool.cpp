/*
 * Runs submitted work on threads that share one queue; the mutex guards the queue, the busy count
 * and the stop flag. The lock is released while work runs, so submitting and counting need not
 * wait for it. A stopping pool takes nothing new, but its threads leave only once the queue is
 * empty.
 */
#include "service/http/worker_pool.h"

namespace service {

WorkerPool::WorkerPool(unsigned threads, std::size_t maxWaiting) : maxWaiting_(maxWaiting) {
    threads_.reserve(threads);
    // The threads use the other members at once, so threads_ must stay the last one declared.
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

bool WorkerPool::trySubmit(std::function<void()> work) {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_ || queue_.size() >= maxWaiting_) return false;
        queue_.push_back(std::move(work));
    }
    wake_.notify_one();
    return true;
}

std::size_t WorkerPool::waiting() const {
    const std::lock_guard lock(mutex_);
    return queue_.size();
}

std::size_t WorkerPool::busy() const {
    const std::lock_guard lock(mutex_);
    return busy_;
}

void WorkerPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        std::function<void()> next = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        lock.unlock();
        next();
        // Destroys whatever the work captured before the lock is taken again, so those destructors
        // cannot hold up the pool.
        next = nullptr;
        lock.lock();
        --busy_;
    }
}

}  // namespace service
