#pragma once

// Runs a program to its end on a manual executor, waiting in real time: its outcome, or nothing
// when it was still running after `wait` (it is then killed).

#include <chrono>
#include <optional>

#include "Platform/Concurrency/ManualExecutor.h"
#include "Platform/Services/ProcessRunner.h"

namespace skorvel::test {

inline std::optional<platform::services::ProcessOutcome> runToEnd(platform::services::ProcessRequest request,
                                                                  std::chrono::seconds wait) {
  platform::concurrency::ManualExecutor executor;
  auto runner = platform::services::ProcessRunner::make();
  std::optional<platform::services::ProcessOutcome> outcome;
  auto handle = runner->start(std::move(request), executor, [&](platform::services::ProcessOutcome o) {
    outcome = std::move(o);
  });
  if (executor.runUntil([&] { return outcome.has_value(); }, wait)) return outcome;
  handle.cancel();
  (void)executor.runUntil([&] { return outcome.has_value(); }, std::chrono::seconds(10));
  return std::nullopt;
}

}  // namespace skorvel::test
