#pragma once

#include <optional>

namespace varnelle::analysis {

// How many threads the heavy work (batch files, scores files, cut-off
// tables) may use: one where the build has no threads (WebAssembly without
// pthreads) or the machine has one core, else a thread a core up to `most`.
// Every path gives the same results; only the time differs.
unsigned workerThreads(unsigned most = 8);

// The threads a caller that chose its own number may have: `asked`, held to
// one without threads and to the limit below.
unsigned threadsAllowed(unsigned asked);

// Holds every run to at most `limit` threads until called again with
// std::nullopt: the tests force the one-thread path this way.
void limitWorkerThreads(std::optional<unsigned> limit);

} // namespace varnelle::analysis
