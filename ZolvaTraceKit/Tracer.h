#pragma once

// A minimal tracer for spans the program synthesises itself (demo fleets, playgrounds): the caller
// gives every time explicitly, parents by handle, typed attributes and error texts; finished spans
// are collected in the order they end (children before their root), ready for Trace::make. Ids come
// from the caller's source, so a seeded source gives the same ids every time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"

namespace zolva::tracekit {

class Tracer {
 public:
  // A handle to a started span of this tracer.
  struct SpanHandle {
    std::size_t index = 0;
  };

  // `nextId` is asked for two words for the trace id (high half first) when the first root span
  // starts, then for one word per span in the order the spans start. A zero word is replaced by 1,
  // since OpenTelemetry treats all-zero ids as invalid.
  Tracer(TelemetryScope scope, TelemetryResource resource, std::function<std::uint64_t()> nextId);

  // The resource of a process that names no service: "service.name" "unknown_service" and the SDK's
  // name and language. Read from nothing outside the program.
  static TelemetryResource defaultResource();

  SpanHandle startSpan(std::string name, TelemetryDate start, std::optional<SpanHandle> parent = std::nullopt,
                       TelemetrySpanKind kind = TelemetrySpanKind::internal);
  void setAttribute(SpanHandle span, std::string_view key, TelemetryAttributeValue value);
  void setError(SpanHandle span, std::string description);
  // Ends the span at `end` and exports it; a span already ended keeps its first end.
  void end(SpanHandle span, TelemetryDate end);

  const TelemetrySpanId& spanId(SpanHandle span) const { return started_[span.index].spanId; }
  // The spans ended so far, in end order.
  const std::vector<TelemetrySpan>& exportedSpans() const { return exported_; }
  std::vector<TelemetrySpan> takeExportedSpans() { return std::move(exported_); }

 private:
  std::uint64_t nonZero();

  SharedTelemetryScope scope_;
  TelemetryResource resource_;
  std::function<std::uint64_t()> nextId_;
  std::optional<TelemetryTraceId> traceId_;
  std::vector<TelemetrySpan> started_;
  std::vector<TelemetrySpan> exported_;
};

}  // namespace zolva::tracekit
