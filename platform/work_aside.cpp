/*
 * Runs the work on a second thread while the caller polls an atomic flag between calls of `serve`,
 * then joins.
 */
#include "platform/work_aside.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace platform {

void runAside(const std::function<void()>& work, const std::function<void()>& serve) {
    std::atomic<bool> finished{false};
    try {
        std::thread worker([&work, &finished] {
            work();
            finished = true;
        });
        while (!finished) serve();
        worker.join();
    } catch (const std::system_error&) {
        // No thread could be started, so the work has not run yet.
        work();
    }
}

}  // namespace platform
