/*
 * Picks which compiled build of the one-pass reader this process uses and forwards decode calls to
 * it. The list of runnable kernels is built once, on first use, and the preferred kernel is chosen
 * from it. A scratch binds one kernel to a parser that kernel made, and both decode functions call
 * through the scratch, differing only in the routes they allow.
 */
#include "ZolvaTraceKit/TraceFileOnePass.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/TraceFileOnePassKernels.h"

namespace zolva::tracekit::detail {

OnePassParser::~OnePassParser() = default;

namespace {

// The kernels the reader is compiled for, best first, as simdjson ranks them.
constexpr std::array<std::string_view, 4> kKernelOrder = {"icelake", "haswell", "westmere", "fallback"};

// Lower is better; a name outside the table gets 4, one past "fallback".
std::size_t rank(std::string_view name) {
  const auto it = std::find(kKernelOrder.begin(), kKernelOrder.end(), name);
  return static_cast<std::size_t>(it - kKernelOrder.begin());
}

// What runs here is simdjson's own judgement (the processor's and the system's support), so that
// the reader never takes a kernel its first stage would not.
std::vector<const OnePassKernel*> findRunnableKernels() {
  std::vector<const OnePassKernel*> out;
  for (const OnePassKernel* kernel : {&onePassIcelake, &onePassHaswell, &onePassWestmere}) {
    // A kernel without a decode function is left out, and one sharing the portable kernel's name
    // would otherwise be listed twice.
    if (kernel->decode == nullptr || kernel->name == onePassPortable.name) continue;
    const simdjson::implementation* implementation = simdjson::get_available_implementations()[kernel->name];
    if (implementation != nullptr && implementation->supported_by_runtime_system()) out.push_back(kernel);
  }
  out.push_back(&onePassPortable);
  return out;
}

const std::vector<const OnePassKernel*>& runnableKernels() {
  static const std::vector<const OnePassKernel*> kernels = findRunnableKernels();
  return kernels;
}

}  // namespace

std::span<const OnePassKernel* const> runnableOnePassKernels() { return runnableKernels(); }

const OnePassKernel& preferredOnePassKernel() {
  // Fixed at the first call, so a later change of simdjson's active implementation has no effect
  // here.
  static const OnePassKernel* const preferred = [] {
    const std::size_t active = rank(simdjson::get_active_implementation()->name());
    // With "haswell" active (rank 1), "icelake" (0) is passed over even if runnable; "haswell" is
    // taken, or else "westmere" (2). An active name of rank 4 leads to the portable kernel.
    for (const OnePassKernel* kernel : runnableKernels()) {
      if (kernel == &onePassPortable || rank(kernel->name) >= active) return kernel;
    }
    return &onePassPortable;
  }();
  return *preferred;
}

// Only the kernel's address is kept, so it must outlive the scratch.
OnePassScratch::OnePassScratch(const OnePassKernel& kernel) : kernel_(&kernel), parser_(kernel.makeParser()) {}

OnePassScratch::~OnePassScratch() = default;

std::size_t OnePassScratch::workingBytes() const {
  // Counts capacity because the vector keeps its room when emptied; memory the values own
  // themselves is not included.
  return parser_->workingBytes() + pending.capacity() * sizeof(PendingAttribute);
}

bool decodeSpanRunsOnePass(const char* data, std::size_t length, std::vector<TelemetrySpan>& out,
                           SpanKeyMemos& keys, OnePassScratch& scratch, bool bytesFirst) {
  return scratch.kernel().decode(data, length, out, keys, scratch.parser(), scratch.pending,
                                 bytesFirst ? OnePassRoutes::bytesThenIterator : OnePassRoutes::iteratorOnly);
}

bool decodeWrittenSpanRunsOnePass(const char* data, std::size_t length, std::vector<TelemetrySpan>& out,
                                  SpanKeyMemos& keys, OnePassScratch& scratch) {
  return scratch.kernel().decode(data, length, out, keys, scratch.parser(), scratch.pending, OnePassRoutes::bytesOnly);
}

}  // namespace zolva::tracekit::detail
