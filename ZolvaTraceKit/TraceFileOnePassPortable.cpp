// The one-pass reader under the build's own flags: on x86-64 simdjson's fallback kernel, which runs
// on any processor; elsewhere the kernel those flags give.
#define ZOLVA_ONE_PASS_ENTRY onePassPortable
#include "ZolvaTraceKit/TraceFileOnePassReader.inl"
