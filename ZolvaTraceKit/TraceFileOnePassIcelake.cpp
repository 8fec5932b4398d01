// The one-pass reader for simdjson's icelake kernel: AVX-512 (Ice Lake and later), chosen at run time where the
// processor has it.
#if defined(__x86_64__)
#define ZOLVA_ONE_PASS_KERNEL icelake
#define ZOLVA_ONE_PASS_TARGET "avx512f,avx512dq,avx512cd,avx512bw,avx512vbmi,avx512vbmi2,avx512vl,avx2,bmi,pclmul,lzcnt,popcnt"
#define ZOLVA_ONE_PASS_ENTRY onePassIcelake
#include "ZolvaTraceKit/TraceFileOnePassReader.inl"
#else
#include "ZolvaTraceKit/TraceFileOnePassKernels.h"
namespace zolva::tracekit::detail {
const OnePassKernel onePassIcelake{};
}  // namespace zolva::tracekit::detail
#endif
