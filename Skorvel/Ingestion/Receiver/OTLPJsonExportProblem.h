#pragma once

// Why an OTLP/JSON export request was refused, said so that its sender can mend it: the path of
// the field and what is wrong with it ("resourceSpans[0].scopeSpans[0].spans[0].traceId: expected
// 32 hex digits, got \"abc\""). Read only for a body the decoder refused.

#include <string>
#include <string_view>

namespace skorvel {

// The first problem found in reading order; a generic text when the body's shape is sound but the
// decoder still refused it.
std::string otlpJsonExportProblem(std::string_view json);

}  // namespace skorvel
