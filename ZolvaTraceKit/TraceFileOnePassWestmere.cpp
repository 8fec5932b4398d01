// The one-pass reader for simdjson's westmere kernel: SSE4.2 (Westmere and later), chosen at run time where the
// processor has it.
#if defined(__x86_64__)
#define ZOLVA_ONE_PASS_KERNEL westmere
#define ZOLVA_ONE_PASS_TARGET "sse4.2,pclmul,popcnt"
#define ZOLVA_ONE_PASS_ENTRY onePassWestmere
#include "ZolvaTraceKit/TraceFileOnePassReader.inl"
#else
#include "ZolvaTraceKit/TraceFileOnePassKernels.h"
namespace zolva::tracekit::detail {
const OnePassKernel onePassWestmere{};
}  // namespace zolva::tracekit::detail
#endif
