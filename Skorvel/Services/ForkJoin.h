#pragma once

#include <cstddef>
#include <functional>

namespace skorvel {

/// Runs job(0) to job(count - 1) and returns when all are done, the calling thread taking jobs
/// alongside up to `helpers` workers of the shared pool. The first exception a job throws is
/// rethrown here once every job has finished.
void forkJoin(std::size_t count, std::size_t helpers, const std::function<void(std::size_t)>& job);

}  // namespace skorvel
