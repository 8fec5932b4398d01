#pragma once

// Small builders for spans and traces in the service tests.

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ZolvaTraceKit/TelemetrySpan.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel::test {

using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetryAttributeValue;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;

inline TelemetryAttributeValue str(std::string v) { return TelemetryAttributeValue::makeString(std::move(v)); }
inline TelemetryAttributeValue integer(std::int64_t v) { return TelemetryAttributeValue::makeInt(v); }
inline TelemetryAttributeValue dbl(double v) { return TelemetryAttributeValue::makeDouble(v); }
inline TelemetryAttributeValue boolean(bool v) { return TelemetryAttributeValue::makeBool(v); }

inline TelemetryAttributes attrs(std::initializer_list<std::pair<const std::string, TelemetryAttributeValue>> list) {
  return TelemetryAttributes(list);
}

inline TelemetrySpan makeSpan(std::uint64_t id, std::string name, TelemetryAttributes attributes = {},
                              double start = 0, double end = 1, std::uint64_t traceLo = 1) {
  TelemetrySpan span;
  span.traceId = {0, traceLo};
  span.spanId = {id};
  span.name = std::move(name);
  span.attributes = std::move(attributes);
  span.startTime = start;
  span.endTime = end;
  span.hasEnded = true;
  span.status = zolva::tracekit::TelemetryStatus::unset();
  return span;
}

inline TelemetrySpan withParent(TelemetrySpan span, std::uint64_t parent) {
  span.parentSpanId = zolva::tracekit::TelemetrySpanId{parent};
  return span;
}

inline TelemetrySpan withError(TelemetrySpan span, std::string description = "failed") {
  span.status = zolva::tracekit::TelemetryStatus::error(std::move(description));
  return span;
}

inline TelemetrySpan withEvent(TelemetrySpan span, std::string name, TelemetryAttributes attributes = {},
                               double timestamp = 0) {
  span.events.push_back({timestamp, std::move(name), std::move(attributes)});
  return span;
}

inline Trace makeTrace(std::vector<TelemetrySpan> spans, std::string fileName = "1700000000000") {
  auto trace = Trace::make(std::move(fileName), std::move(spans));
  if (!trace) throw std::runtime_error("fixture trace is invalid");
  return std::move(*trace);
}

}  // namespace skorvel::test
