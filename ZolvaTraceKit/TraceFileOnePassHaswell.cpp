// The one-pass reader for simdjson's haswell kernel: AVX2 (Haswell and later), chosen at run time where the
// processor has it.
#if defined(__x86_64__)
#define ZOLVA_ONE_PASS_KERNEL haswell
#define ZOLVA_ONE_PASS_TARGET "avx2,bmi,pclmul,lzcnt,popcnt"
#define ZOLVA_ONE_PASS_ENTRY onePassHaswell
#include "ZolvaTraceKit/TraceFileOnePassReader.inl"
#else
#include "ZolvaTraceKit/TraceFileOnePassKernels.h"
namespace zolva::tracekit::detail {
const OnePassKernel onePassHaswell{};
}  // namespace zolva::tracekit::detail
#endif
