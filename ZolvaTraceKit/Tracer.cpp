#include "ZolvaTraceKit/Tracer.h"

#include <utility>

namespace zolva::tracekit {

Tracer::Tracer(TelemetryScope scope, TelemetryResource resource, std::function<std::uint64_t()> nextId)
    : scope_(std::move(scope)), resource_(std::move(resource)), nextId_(std::move(nextId)) {}

TelemetryResource Tracer::defaultResource() {
  TelemetryResource resource;
  resource.attributes["service.name"] = TelemetryAttributeValue::makeString("unknown_service");
  resource.attributes["telemetry.sdk.language"] = TelemetryAttributeValue::makeString("cpp");
  resource.attributes["telemetry.sdk.name"] = TelemetryAttributeValue::makeString("opentelemetry");
  return resource;
}

std::uint64_t Tracer::nonZero() {
  const std::uint64_t word = nextId_ ? nextId_() : 0;
  return word == 0 ? 1 : word;
}

Tracer::SpanHandle Tracer::startSpan(std::string name, TelemetryDate start, std::optional<SpanHandle> parent,
                                     TelemetrySpanKind kind) {
  if (!traceId_) {
    const std::uint64_t hi = nonZero();
    const std::uint64_t lo = nonZero();
    traceId_ = TelemetryTraceId{hi, lo};
  }
  TelemetrySpan span;
  span.traceId = *traceId_;
  span.spanId = TelemetrySpanId{nonZero()};
  span.traceFlags = TelemetryTraceFlags{1};  // sampled
  span.kind = kind;
  if (parent && parent->index < started_.size()) span.parentSpanId = started_[parent->index].spanId;
  span.resource = resource_;
  span.instrumentationScope = scope_;
  span.name = std::move(name);
  span.startTime = start;
  span.endTime = start;
  started_.push_back(std::move(span));
  return SpanHandle{started_.size() - 1};
}

void Tracer::setAttribute(SpanHandle handle, std::string_view key, TelemetryAttributeValue value) {
  if (handle.index >= started_.size()) return;
  auto& span = started_[handle.index];
  if (span.hasEnded) return;
  span.attributes[std::string(key)] = std::move(value);
  span.totalAttributeCount = static_cast<std::int64_t>(span.attributes.size());
}

void Tracer::setError(SpanHandle handle, std::string description) {
  if (handle.index >= started_.size() || started_[handle.index].hasEnded) return;
  started_[handle.index].status = TelemetryStatus::error(std::move(description));
}

void Tracer::end(SpanHandle handle, TelemetryDate end) {
  if (handle.index >= started_.size()) return;
  auto& span = started_[handle.index];
  if (span.hasEnded) return;
  span.endTime = end;
  span.hasEnded = true;
  exported_.push_back(span);
}

}  // namespace zolva::tracekit
