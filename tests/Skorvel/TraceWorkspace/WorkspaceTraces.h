#pragma once
// Small traces for the workspace suites: spans by id, times in seconds after a fixed start.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ZolvaTraceKit/Trace.h"

namespace workspacetest {

using zolva::tracekit::TelemetryAttributeValue;
using zolva::tracekit::TelemetrySpan;
using zolva::tracekit::Trace;

inline constexpr double kStart = 800'000'000;  // seconds since 2001

inline TelemetrySpan span(std::uint64_t id, double start, double end, std::string name = "span",
                          std::optional<std::uint64_t> parent = std::nullopt, std::uint64_t traceLo = 1) {
  TelemetrySpan s;
  s.traceId = {0, traceLo};
  s.spanId = {id};
  if (parent) s.parentSpanId = zolva::tracekit::TelemetrySpanId{*parent};
  s.name = std::move(name);
  s.startTime = kStart + start;
  s.endTime = kStart + end;
  s.status = zolva::tracekit::TelemetryStatus::ok();
  s.hasEnded = true;
  return s;
}

inline TelemetrySpan::Event event(double at, std::string name,
                                  std::vector<std::pair<std::string, TelemetryAttributeValue>> attributes = {}) {
  TelemetrySpan::Event e;
  e.timestamp = kStart + at;
  e.name = std::move(name);
  for (auto& [k, v] : attributes) e.attributes[k] = v;
  return e;
}

inline Trace trace(std::vector<TelemetrySpan> spans, std::string fileName = "1000-trace.json") {
  auto t = Trace::make(std::move(fileName), std::move(spans));
  EXPECT_TRUE(t.has_value());
  return *t;
}

}  // namespace workspacetest
