// The synthesising tracer: ids from the caller's source, parents, typed attributes, error texts,
// and export in end order, ready to become a Trace.
#include <gtest/gtest.h>

#include <cstdint>

#include "ZolvaTraceKit/Trace.h"
#include "ZolvaTraceKit/Tracer.h"

namespace zolva::tracekit {
namespace {

TEST(Tracer, ExportsInEndOrderWithIdsFromTheSourceAndAFixedResource) {
  std::uint64_t counter = 0;
  Tracer tracer({.name = "test.scope", .version = "1"}, Tracer::defaultResource(), [&counter] { return counter++; });
  auto root = tracer.startSpan("root", 10.0);
  auto child = tracer.startSpan("child", 10.5, root);
  tracer.setAttribute(child, "n", TelemetryAttributeValue::makeInt(7));
  tracer.setError(child, "went wrong");
  tracer.end(child, 11.0);
  tracer.end(child, 12.0);  // a second end changes nothing
  tracer.setAttribute(child, "late", TelemetryAttributeValue::makeBool(true));
  tracer.end(root, 13.0);

  const auto& spans = tracer.exportedSpans();
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].name, "child");
  EXPECT_EQ(spans[1].name, "root");
  // The first word is 0, which an id may not be: it becomes 1.
  EXPECT_EQ(spans[1].traceId, (TelemetryTraceId{1, 1}));
  EXPECT_EQ(spans[0].traceId, spans[1].traceId);
  EXPECT_EQ(spans[1].spanId.id, 2u);
  EXPECT_EQ(spans[0].spanId.id, 3u);
  EXPECT_EQ(spans[0].parentSpanId, spans[1].spanId);
  EXPECT_FALSE(spans[1].parentSpanId.has_value());
  EXPECT_EQ(spans[0].endTime, 11.0);
  EXPECT_EQ(spans[0].status, TelemetryStatus::error("went wrong"));
  EXPECT_EQ(spans[0].attributes.size(), 1u);
  EXPECT_EQ(spans[0].instrumentationScope->name, "test.scope");
  EXPECT_EQ(*spans[1].resource.attributes.at("service.name").asString(), "unknown_service");
  EXPECT_TRUE(spans[0].hasEnded);

  auto trace = Trace::make("1000-test", tracer.takeExportedSpans());
  ASSERT_TRUE(trace);
  EXPECT_EQ(trace->rootSpans().front().name, "root");
}

}  // namespace
}  // namespace zolva::tracekit
