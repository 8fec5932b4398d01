#pragma once

// The one-pass reader as each kernel's unit compiles it (TraceFileOnePassReader.inl). A kernel the
// build cannot compile for (another processor family) has no functions.

#include "ZolvaTraceKit/TraceFileOnePass.h"

namespace zolva::tracekit::detail {

extern const OnePassKernel onePassIcelake;   // AVX-512
extern const OnePassKernel onePassHaswell;   // AVX2
extern const OnePassKernel onePassWestmere;  // SSE4.2
extern const OnePassKernel onePassPortable;  // the build's own flags: the fallback on x86-64

}  // namespace zolva::tracekit::detail
