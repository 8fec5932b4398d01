#include "ZolvaTraceKit/JsonParserPool.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

#include "ZolvaTraceKit/TelemetrySpanJson.h"
#include "ZolvaTraceKit/TelemetrySpanJsonDom.h"

using namespace zolva::tracekit;

namespace {

// A JSON array of about `bytes` bytes.
simdjson::padded_string arrayOf(std::size_t bytes) {
  std::string json = "[";
  while (json.size() < bytes) json += "12345678,";
  json += "0]";
  return simdjson::padded_string(json);
}

}  // namespace

// Many requests at once each warm a parser; what stays behind once they are done is bounded, and a
// parser grown for a document above the ordinary size is not kept at all.
TEST(JsonParserPool, WhatThePoolKeepsIsBoundedWhateverWasParsed) {
  releaseIdleJsonParsers();
  const auto ordinary = arrayOf(400u << 10);
  {
    std::list<detail::PooledJsonParser> requests(16);  // as many threads parsing at once
    for (auto& r : requests) ASSERT_TRUE(detail::parsePadded(ordinary.data(), ordinary.size(), r.parser()));
  }
  EXPECT_GT(detail::pooledJsonParsersCapacity(), 0u);
  EXPECT_LE(detail::pooledJsonParsersCapacity(), detail::kPooledParsersCapacityBudget);

  releaseIdleJsonParsers();
  EXPECT_EQ(detail::pooledJsonParsersCapacity(), 0u);
  const auto large = arrayOf(3u << 20);
  {
    detail::PooledJsonParser request;
    auto root = detail::parsePadded(large.data(), large.size(), request.parser());
    ASSERT_TRUE(root);
    EXPECT_GE(request.parser().capacity(), large.size());
  }
  EXPECT_EQ(detail::pooledJsonParsersCapacity(), 0u);
}

// A warm parser serves the next document: the decoder's results do not depend on what came before.
TEST(JsonParserPool, AParserLentAgainParsesTheNextDocumentAfresh) {
  releaseIdleJsonParsers();
  ASSERT_TRUE(decodeTelemetrySpans("[]"));
  EXPECT_GT(detail::pooledJsonParsersCapacity(), 0u);
  EXPECT_FALSE(decodeTelemetrySpans("[1,"));
  auto again = decodeTelemetrySpans("[]");
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->empty());
  releaseIdleJsonParsers();
  EXPECT_EQ(detail::pooledJsonParsersCapacity(), 0u);
}
