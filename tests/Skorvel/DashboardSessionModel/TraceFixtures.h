/*
 * Builds spans and traces in memory through a chain of setter calls, and hands the finished span
 * list to the trace factory. Attribute values come from the short helpers, the builder collects
 * them into one span, and the trace helper takes the spans by value.
 */
#pragma once

// Small builders for spans and traces in tests of the dashboard and fleet models.

#include "ZolvaTraceKit/Trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace skorvel::testing {

using zolva::tracekit::TelemetryAttributes;
using zolva::tracekit::TelemetryAttributeValue;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::TelemetryStatus;
using zolva::tracekit::Trace;

inline TelemetryAttributeValue str(std::string v) { return TelemetryAttributeValue::makeString(std::move(v)); }
inline TelemetryAttributeValue num(double v) { return TelemetryAttributeValue::makeDouble(v); }
inline TelemetryAttributeValue integer(std::int64_t v) { return TelemetryAttributeValue::makeInt(v); }
inline TelemetryAttributeValue flag(bool v) { return TelemetryAttributeValue::makeBool(v); }

// The pair's key is const because that is the element type of the standard maps, so the list can
// be passed straight on.
inline TelemetryAttributes attrs(std::initializer_list<std::pair<const std::string, TelemetryAttributeValue>> list) {
  return TelemetryAttributes(list);
}

class SpanBuilder {
 public:
  // Only the low half of the trace id varies; the high half stays 0. The span counts as ended from
  // the start, and a test sets times, parent and status only where it needs them.
  SpanBuilder(std::uint64_t traceLo, std::uint64_t spanId) {
    span_.traceId = {0, traceLo};
    span_.spanId = {spanId};
    span_.name = "span";
    span_.hasEnded = true;
  }
  SpanBuilder& name(std::string n) { span_.name = std::move(n); return *this; }
  SpanBuilder& time(double start, double end) { span_.startTime = start; span_.endTime = end; return *this; }
  // Setting the same key twice keeps the last value.
  SpanBuilder& attr(const std::string& k, TelemetryAttributeValue v) { span_.attributes[k] = std::move(v); return *this; }
  SpanBuilder& resource(const std::string& k, TelemetryAttributeValue v) {
    span_.resource.attributes[k] = std::move(v);
    return *this;
  }
  SpanBuilder& event(double ts, std::string n, TelemetryAttributes a = {}) {
    span_.events.push_back({ts, std::move(n), std::move(a)});
    return *this;
  }
  SpanBuilder& error(std::string description = "failed") { span_.status = TelemetryStatus::error(std::move(description)); return *this; }
  SpanBuilder& parent(std::uint64_t id) { span_.parentSpanId = zolva::tracekit::TelemetrySpanId{id}; return *this; }
  TelemetrySpan build() const { return span_; }
  // The implicit conversion lets a builder chain stand directly in a list of spans. It copies, as
  // build() does, so one builder can be changed further and used again.
  operator TelemetrySpan() const { return span_; }

 private:
  TelemetrySpan span_;
};

// A trace named "<ms>-<label>"; the spans must share one trace id.
inline Trace makeTrace(const std::string& label, std::vector<TelemetrySpan> spans) {
  auto trace = Trace::make("1700000000000-" + label, std::move(spans));
  EXPECT_TRUE(trace.has_value());
  return std::move(*trace);
}

}  // namespace skorvel::testing
