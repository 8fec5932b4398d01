#pragma once

// Why a trace file's content did not decode, told so that its writer can act: the JSON stops
// early, it is no JSON at all, it is JSON of another shape (an OTLP/JSON export, most likely), span
// records that lack the comma ending a run, or the record and field that failed. Only files that
// failed are looked at, so this may parse their content again.

#include <string_view>

#include "ZolvaTraceKit/TraceDecoder.h"
#include "ZolvaTraceKit/TraceFileProblem.h"

namespace zolva::tracekit {

// `content` is the file's bytes, `error` what decodeSpans gave for them.
TraceFileProblem diagnoseUndecodedTraceFile(std::string_view content, const TraceDecodingError& error);

// Whether JSON text stops inside a string, an array or an object, all its brackets matching so far.
bool jsonEndsOpen(std::string_view text);

}  // namespace zolva::tracekit
