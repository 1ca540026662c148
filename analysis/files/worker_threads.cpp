#include "analysis/files/worker_threads.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace varnelle::analysis {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool threadsBuilt = false; // a thread could be asked for, but never started
#else
constexpr bool threadsBuilt = true;
#endif

std::atomic<unsigned> threadLimit{0}; // 0: no limit but the machine's

} // namespace

unsigned threadsAllowed(unsigned asked)
{
    if (!threadsBuilt)
        return 1;
    const unsigned limit = threadLimit.load();
    return std::max(1U, limit ? std::min(asked, limit) : asked);
}

unsigned workerThreads(unsigned most)
{
    return threadsAllowed(std::clamp(std::thread::hardware_concurrency(), 1U, std::max(1U, most)));
}

void limitWorkerThreads(std::optional<unsigned> limit)
{
    threadLimit.store(limit ? std::max(1U, *limit) : 0U);
}

} // namespace varnelle::analysis
