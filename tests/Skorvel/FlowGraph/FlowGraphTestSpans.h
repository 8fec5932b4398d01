/*
 * Lets a test state just the span details it cares about: `span` turns a SpanSpec into a
 * TelemetrySpan, and `trace` gathers such spans into a Trace. The value helpers wrap attribute
 * values, and `hexID` gives the text by which nodes are looked up.
 */
#pragma once

// Builders for spans and traces in the flow-graph and insights tests.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ZolvaTraceKit/TelemetrySpan.h"
#include "ZolvaTraceKit/Trace.h"

namespace skorvel::testing {

using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetryAttributeValue;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::TelemetryStatus;
using zolva::tracekit::Trace;

inline TelemetryAttributeValue text(std::string v) { return TelemetryAttributeValue::makeString(std::move(v)); }
inline TelemetryAttributeValue integer(std::int64_t v) { return TelemetryAttributeValue::makeInt(v); }
inline TelemetryAttributeValue number(double v) { return TelemetryAttributeValue::makeDouble(v); }
inline TelemetryAttributeValue flag(bool v) { return TelemetryAttributeValue::makeBool(v); }

// Made for designated initializers, which must follow the order of declaration. The defaults
// describe a root span that ran from 0 to 1 and ended without error.
struct SpanSpec {
  std::uint64_t id = 1;
  std::string name = "span";
  TelemetryAttributes attributes;
  double start = 0;
  double end = 1;
  std::optional<std::uint64_t> parent;
  bool error = false;
  std::string errorDescription = "failed";
  // Independent of `end`: a span still running is written with this false, whatever its end time.
  bool ended = true;
};

inline TelemetrySpan span(SpanSpec s) {
  TelemetrySpan out;
  // A constant trace id puts all spans built here in the same trace.
  out.traceId = {0xabc, 0x123};
  out.spanId = {s.id};
  if (s.parent) out.parentSpanId = zolva::tracekit::TelemetrySpanId{*s.parent};
  out.name = std::move(s.name);
  out.attributes = std::move(s.attributes);
  out.startTime = s.start;
  out.endTime = s.end;
  out.hasEnded = s.ended;
  out.status = s.error ? TelemetryStatus::error(s.errorDescription) : TelemetryStatus::unset();
  return out;
}

// Takes the span by value and returns it, so calls can be nested to add several events.
inline TelemetrySpan withEvent(TelemetrySpan s, std::string name, TelemetryAttributes attributes, double at) {
  s.events.push_back({at, std::move(name), std::move(attributes)});
  return s;
}

inline Trace trace(std::vector<TelemetrySpan> spans, std::string fileName = "1000-trace") {
  auto t = Trace::make(std::move(fileName), std::move(spans));
  EXPECT_TRUE(t.has_value());
  return std::move(*t);
}

inline std::string hexID(std::uint64_t id) { return zolva::tracekit::TelemetrySpanId{id}.text(); }

}  // namespace skorvel::testing
