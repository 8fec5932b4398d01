#pragma once

// The slabs that attribute texts of middling length are packed into (see TelemetrySpan.cpp). Each
// thread fills a slab of its own and keeps it, partly used, for its next texts.

#include <cstddef>

namespace zolva::tracekit {

// Lets go of the slab this thread is filling: it goes away with the last text in it instead of
// waiting for the thread's next texts. For threads whose texts die with the job that made them (a
// request's decoded spans), as each job ends, so that an idle thread holds no slab.
void releaseThreadTextSlab();

// Slabs alive in the process: filled, being filled or holding texts still in use.
std::size_t liveTextSlabCount();

}  // namespace zolva::tracekit
