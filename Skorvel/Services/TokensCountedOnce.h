#pragma once
// Which spans' own token counts make up their trace's total. Agent frameworks report a whole run's
// usage on the agent's span as well as on each model call below it, so adding every span's count
// counts the run twice: a span's count is taken only where no span below it carries one of its own.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ZolvaTraceKit/Trace.h"

namespace skorvel {

struct TokensCountedOnce {
  TokensCountedOnce() = delete;
  static constexpr std::size_t noParent = SIZE_MAX;

  // Of each span i (hasCount[i] nonzero where it carries a count, parent[i] the index of its
  // parent or noParent): nonzero where its count goes into the total. Parent cycles end the walk.
  static std::vector<char> counted(std::span<const std::size_t> parent, std::span<const char> hasCount);
  // The same over a trace's spanVector(), each parent found by its id.
  static std::vector<char> counted(const zolva::tracekit::Trace& trace, std::span<const char> hasCount);
};

}  // namespace skorvel
