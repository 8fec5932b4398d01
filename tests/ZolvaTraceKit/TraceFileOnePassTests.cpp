// The one-pass trace-file reader against the tree decoder: whatever it takes must come out exactly
// as the tree decoder gives it, and whatever it does not take is left to the tree decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Platform/Foundation/NumberText.h"
#include "TraceTestSupport.h"
#include "ZolvaTraceKit/TelemetrySpanJsonDom.h"
#include "ZolvaTraceKit/TraceDecoder.h"
#include "ZolvaTraceKit/TraceFileOnePass.h"

using namespace zolva::tracekit;
using namespace zolva::tracekit::testing;
using V = TelemetryAttributeValue;

namespace {

// The decoders' input form: "[" + content + "null]" with the parser's padding after it.
struct Wrapped {
  std::string bytes;
  std::size_t length = 0;

  explicit Wrapped(std::string_view content) {
    bytes = "[" + std::string(content) + "null]";
    length = bytes.size();
    bytes.append(simdjson::SIMDJSON_PADDING, '\0');
  }
};

struct Outcome {
  bool taken = false;
  std::vector<TelemetrySpan> spans;
};

void expectSameSpans(const std::vector<TelemetrySpan>& a, const std::vector<TelemetrySpan>& b,
                     const std::string& input);

Outcome onePassWith(const detail::OnePassKernel& kernel, const Wrapped& w, bool bytesFirst) {
  detail::SpanKeyMemos keys;
  detail::OnePassScratch scratch(kernel);
  Outcome out;
  out.taken = detail::decodeSpanRunsOnePass(w.bytes.data(), w.length, out.spans, keys, scratch, bytesFirst);
  return out;
}

// The reader as the loader runs it, on the kernel preferred here; every other kernel this machine
// runs must take the same documents and give the same spans, written back to the same bytes.
Outcome onePass(std::string_view content, bool bytesFirst = true) {
  Wrapped w(content);
  const detail::OnePassKernel& preferred = detail::preferredOnePassKernel();
  Outcome out = onePassWith(preferred, w, bytesFirst);
  for (const detail::OnePassKernel* kernel : detail::runnableOnePassKernels()) {
    if (kernel == &preferred) continue;
    const std::string where = std::string(kernel->name) + " against " + std::string(preferred.name) + ": " +
                              std::string(content);
    Outcome other = onePassWith(*kernel, w, bytesFirst);
    EXPECT_EQ(other.taken, out.taken) << where;
    if (!other.taken || !out.taken) continue;
    expectSameSpans(other.spans, out.spans, where);
    EXPECT_EQ(encodeTraceFileRun(other.spans), encodeTraceFileRun(out.spans)) << where;
  }
  return out;
}

std::expected<std::vector<TelemetrySpan>, TelemetryJsonError> tree(std::string_view content) {
  Wrapped w(content);
  simdjson::dom::parser parser;
  auto root = detail::parsePadded(w.bytes.data(), w.length, parser);
  if (!root) return std::unexpected(root.error());
  detail::SpanKeyMemos keys;
  std::vector<TelemetrySpan> spans;
  auto decoded = detail::decodeSpanRuns(*root, spans, keys);
  if (!decoded) return std::unexpected(decoded.error());
  return spans;
}

// Same entries in the same storage order and representation, with the same room.
void expectSameMap(const TelemetryAttributes& a, const TelemetryAttributes& b, const std::string& where) {
  EXPECT_TRUE(identicalAttributes(a, b)) << where;
  EXPECT_EQ(a.capacity(), b.capacity()) << where;
}

void expectSameSpans(const std::vector<TelemetrySpan>& a, const std::vector<TelemetrySpan>& b,
                     const std::string& input) {
  ASSERT_EQ(a, b) << input;
  EXPECT_EQ(a.capacity(), b.capacity()) << input;
  for (std::size_t i = 0; i < a.size(); ++i) {
    expectSameMap(a[i].attributes, b[i].attributes, input);
    expectSameMap(a[i].resource.attributes, b[i].resource.attributes, input);
    EXPECT_EQ(a[i].resource.attributes.sharesStorageWith(a[0].resource.attributes),
              b[i].resource.attributes.sharesStorageWith(b[0].resource.attributes))
        << input;
    EXPECT_EQ(a[i].instrumentationScope.sharesStorageWith(a[0].instrumentationScope),
              b[i].instrumentationScope.sharesStorageWith(b[0].instrumentationScope))
        << input;
    for (std::size_t e = 0; e < a[i].events.size(); ++e) {
      expectSameMap(a[i].events[e].attributes, b[i].events[e].attributes, input);
    }
  }
}

TelemetrySpan richSpan(std::uint64_t id) {
  TelemetrySpan span = makeSpan(1, id, 1700000000.25, 1700000001.5, 1, "chat gpt-4o");
  span.traceId = TelemetryTraceId{std::numeric_limits<std::uint64_t>::max(), 1};
  span.traceFlags.options = 255;
  span.traceState.entries = {{"vendor", "x=1"}, {"other", "y"}};
  span.resource.attributes = {{"service.name", V::makeString("agent/one")}, {"host", V::makeString("h")}};
  span.instrumentationScope = TelemetryScope{"scope", "1.2.3", "https://example.test/schema",
                                             TelemetryAttributes{{"lib", V::makeBool(true)}}};
  span.kind = TelemetrySpanKind::client;
  span.attributes = {
      {"s", V::makeString("caf\xC3\xA9 \"q\" \\ \n \xF0\x9F\x98\x80")},
      {"long", V::makeString(std::string(100, 'x'))},
      {"b", V::makeBool(false)},
      {"i", V::makeInt(std::numeric_limits<std::int64_t>::min())},
      {"d", V::makeDouble(0.1)},
      {"neg", V::makeDouble(-0.0)},
      {"sa", V::makeStringArray({"a", "b"})},
      {"ba", V::makeBoolArray({true, false})},
      {"ia", V::makeIntArray({1, -1})},
      {"da", V::makeDoubleArray({1.0, 1e+20})},
      {"arr", V::makeArray({V::makeString("a"), V::makeArray({V::makeInt(1)})})},
      {"set", V::makeSet({{"k", V::makeSet({})}})},
      {"k\xC3\xA9y \"quoted\"", V::makeInt(static_cast<std::int64_t>(id))},
  };
  span.events = {{1700000000.5, "first token", {{"n", V::makeInt(3)}}}, {1700000000.75, "done", {}}};
  TelemetrySpanContext context{TelemetryTraceId{3, 4}, TelemetrySpanId{5}, TelemetryTraceFlags{1},
                               TelemetryTraceState{{{"k", "v"}}}, true};
  span.links = {{context, {{"why", V::makeString("retry")}}}};
  span.status = id % 3 == 0 ? TelemetryStatus::error("rate limited")
                            : (id % 3 == 1 ? TelemetryStatus::ok() : TelemetryStatus::unset());
  span.hasRemoteParent = true;
  span.totalRecordedEvents = 2;
  span.totalRecordedLinks = 1;
  span.totalAttributeCount = std::numeric_limits<std::int64_t>::max();
  return span;
}

// A file of two runs whose spans change resource and attribute keys from one span to the next.
std::string richFile() {
  std::vector<TelemetrySpan> first = {richSpan(2), richSpan(3), attributedSpan(1, 4, 5)};
  first[1].resource.attributes.emplace("extra", V::makeInt(1));
  first[2].attributes.emplace("count", V::makeInt(42));
  first[2].attributes.emplace("negative", V::makeInt(-7));
  first[2].attributes.emplace("zero", V::makeInt(0));
  first[2].attributes.emplace("wide", V::makeInt(999999999999999999));
  first[2].attributes.emplace("flag", V::makeBool(true));
  first[2].attributes.emplace("empty", V::makeString(""));
  std::vector<TelemetrySpan> second = {attributedSpan(1, 5, 7), attributedSpan(1, 6, 3), richSpan(7)};
  second[1].parentSpanId.reset();
  second[1].instrumentationScope = TelemetryScope{"bare", std::nullopt, std::nullopt, std::nullopt};
  return runOf(first) + runOf(second);
}

// One span of each status, an error without a description and one whose text needs escapes among them.
std::string statusFile() {
  std::vector<TelemetrySpan> spans;
  for (auto status : {TelemetryStatus::ok(), TelemetryStatus::unset(), TelemetryStatus::error(""),
                      TelemetryStatus::error("tool \"x\"\nfailed")}) {
    spans.push_back(makeSpan(1, spans.size() + 1, 1.5, 2));
    spans.back().status = std::move(status);
  }
  return runOf(spans);
}

// The reader is compiled for each of simdjson's kernels and reads with the one simdjson itself runs
// here (its first stage's); the portable kernel, last, runs anywhere. Every test of this file
// compares all the kernels this machine has (onePass).
TEST(TraceFileOnePass, ReadsWithTheKernelSimdjsonRunsHere) {
  const auto kernels = detail::runnableOnePassKernels();
  ASSERT_FALSE(kernels.empty());
  const std::string_view active = simdjson::get_active_implementation()->name();
  bool activeCompiled = false;
  for (const detail::OnePassKernel* kernel : kernels) {
    EXPECT_NE(kernel->decode, nullptr) << kernel->name;
    const simdjson::implementation* implementation = simdjson::get_available_implementations()[kernel->name];
    ASSERT_NE(implementation, nullptr) << kernel->name;
    EXPECT_TRUE(implementation->supported_by_runtime_system()) << kernel->name;
    activeCompiled = activeCompiled || kernel->name == active;
  }
#if defined(__x86_64__)
  EXPECT_EQ(kernels.back()->name, "fallback");
  // Every x86-64 kernel simdjson has is compiled, so its own choice is among them.
  EXPECT_TRUE(activeCompiled) << active;
  for (std::string_view name : {"icelake", "haswell", "westmere"}) {
    const simdjson::implementation* implementation = simdjson::get_available_implementations()[name];
    if (implementation == nullptr || !implementation->supported_by_runtime_system()) continue;
    EXPECT_TRUE(std::any_of(kernels.begin(), kernels.end(), [&](auto* k) { return k->name == name; })) << name;
  }
#endif
  if (activeCompiled) EXPECT_EQ(detail::preferredOnePassKernel().name, active);
  EXPECT_EQ(&detail::OnePassScratch().kernel(), &detail::preferredOnePassKernel());
}

TEST(TraceFileOnePass, WrittenFilesAreTakenAndMatchTheTreeDecoder) {
  const std::vector<std::string> files = {
      "",
      runOf({}),
      runOf({makeSpan(1, 2, 1.5, 2)}),
      richFile(),
      runOf({attributedSpan(1, 1, 30), attributedSpan(1, 2, 30), attributedSpan(1, 3, 29)}),
      " \n" + runOf({richSpan(1)}) + "\n" + runOf({}) + " ",
      statusFile(),
  };
  for (const auto& file : files) {
    Outcome fast = onePass(file);
    auto slow = tree(file);
    ASSERT_TRUE(slow.has_value()) << file;
    EXPECT_TRUE(fast.taken) << file;
    expectSameSpans(fast.spans, *slow, file);
  }
}

// Spans one after another from the same scope hold one stored scope between them, whichever
// decoder read them; a span from another scope, even one differing only in an attribute, has its own.
TEST(TraceFileOnePass, SpansOfOneScopeShareOneStoredScope) {
  const TelemetryScope scope{"openinference.instrumentation.langchain", "0.1.0", std::nullopt,
                             TelemetryAttributes{{"weight", V::makeDouble(0.0)}}};
  TelemetryScope other = scope;
  other.attributes = TelemetryAttributes{{"weight", V::makeDouble(0.5)}};
  std::vector<TelemetrySpan> spans;
  for (std::uint64_t id = 1; id <= 4; ++id) spans.push_back(attributedSpan(1, id, 2));
  for (std::size_t i = 0; i < 3; ++i) spans[i].instrumentationScope = scope;
  spans[3].instrumentationScope = other;
  const std::string file = runOf(spans);
  auto slow = tree(file);
  ASSERT_TRUE(slow.has_value());
  const Outcome fast = onePass(file);
  ASSERT_TRUE(fast.taken);
  const std::vector<TelemetrySpan>& slowSpans = *slow;
  for (const std::vector<TelemetrySpan>* decoded : {&fast.spans, &slowSpans}) {
    ASSERT_EQ(decoded->size(), 4u);
    const auto& d = *decoded;
    EXPECT_EQ(d[0].instrumentationScope, scope);
    EXPECT_TRUE(d[1].instrumentationScope.sharesStorageWith(d[0].instrumentationScope));
    EXPECT_TRUE(d[2].instrumentationScope.sharesStorageWith(d[0].instrumentationScope));
    EXPECT_FALSE(d[3].instrumentationScope.sharesStorageWith(d[0].instrumentationScope));
    EXPECT_EQ(d[3].instrumentationScope, other);
  }
  EXPECT_EQ(runOf(fast.spans), file);
}

// Documents in the written form are read from their bytes, others through the iterator; documents
// that leave the form part way, after spans already read, start again on the iterator. Both routes
// must give the tree decoder's spans.
TEST(TraceFileOnePass, TheByteRouteAndTheIteratorRouteGiveTheTreeDecodersSpans) {
  std::vector<TelemetrySpan> plain = {attributedSpan(1, 1, 3), attributedSpan(1, 2, 30), attributedSpan(1, 3, 0)};
  plain[1].resource.attributes = {{"service.name", V::makeString("agent")}};
  plain[2].resource.attributes = {{"service.name", V::makeString("agent")}};
  TelemetrySpan evented = attributedSpan(1, 4, 2);
  evented.events = {{1700000000.5, "first token", {{"n", V::makeInt(3)}, {"d", V::makeDouble(2)}}},
                    {1700000000.75, "done", {}}};
  evented.status = TelemetryStatus::error("rate limited");
  evented.instrumentationScope = TelemetryScope{"scope", "1.2.3", "https://example.test/schema",
                                                TelemetryAttributes{{"lib", V::makeBool(true)}}};
  evented.traceId = TelemetryTraceId{std::numeric_limits<std::uint64_t>::max(), 10000000000000000000u};
  evented.traceFlags.options = 255;
  evented.hasRemoteParent = true;
  evented.totalRecordedEvents = -5;
  TelemetrySpan escaped = attributedSpan(1, 5, 1);
  escaped.name = "say \"hi\"";
  TelemetrySpan stated = attributedSpan(1, 6, 1);
  stated.traceState.entries = {{"vendor", "x=1"}};
  TelemetrySpan linked = attributedSpan(1, 7, 1);
  linked.links = {{TelemetrySpanContext{TelemetryTraceId{3, 4}, TelemetrySpanId{5}, TelemetryTraceFlags{1},
                                        TelemetryTraceState{}, true},
                   {}}};
  TelemetrySpan listed = attributedSpan(1, 8, 1);
  listed.attributes.emplace("list", V::makeIntArray({1, 2}));
  // Resources whose texts begin alike: each span keeps its own, and shares only an identical one.
  std::vector<TelemetrySpan> grown = plain;
  grown[2].resource.attributes.emplace("z", V::makeInt(1));
  grown.push_back(plain[1]);
  grown.back().spanId = TelemetrySpanId{9};
  auto withLast = [&](const TelemetrySpan& last) {
    std::vector<TelemetrySpan> spans = plain;
    spans.push_back(last);
    return runOf(plain) + runOf(spans);
  };
  const std::string run = runOf(plain);
  const std::vector<std::string> files = {
      run,
      runOf({evented}),
      run + runOf({evented}) + run,
      run + "\n " + runOf({}) + "null,\n" + run + "\n",
      replaced(run, "[", "[ "),
      withLast(escaped),
      withLast(stated),
      withLast(linked),
      withLast(listed),
      replaced(withLast(evented), R"("hasEnded":true)", R"("hasEnded": true)"),
      replaced(withLast(evented), R"("kind":"internal")", R"("kind":"INTERNAL")"),
      run + runOf({evented}) + "[1],",
      run + "{},",
      runOf(grown),
  };
  for (const auto& file : files) {
    Outcome bytes = onePass(file);
    Outcome iterated = onePass(file, false);
    auto slow = tree(file);
    EXPECT_EQ(bytes.taken, iterated.taken) << file;
    if (!bytes.taken) continue;
    ASSERT_TRUE(slow.has_value()) << file;
    expectSameSpans(bytes.spans, *slow, file);
    expectSameSpans(iterated.spans, *slow, file);
    for (std::size_t i = 0; i < slow->size(); ++i) {
      EXPECT_EQ(bytes.spans[i].events.capacity(), (*slow)[i].events.capacity()) << file;
    }
  }
}

TEST(TraceFileOnePass, ReadsTheTreeDecodersLooserFormsToo) {
  // Forms the writer does not produce but both decoders read alike: members in another order,
  // null optional members, integers for dates and doubles, a repeated attribute key.
  std::string run = runOf({makeSpan(1, 2, 1.5, 2)});
  const std::vector<std::string> files = {
      replaced(run, R"("traceId":{"idHi":0,"idLo":1})", R"("traceId":{"idLo":1,"idHi":0})"),
      replaced(run, R"("name":"test")", R"("name":"test","version":null,"schemaUrl":null,"attributes":null)"),
      replaced(run, R"("startTime":1.5)", R"("startTime":1)"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"int":{"_0":1}},"a":{"int":{"_0":2}}})"),
      replaced(run, R"("spanId":{"id":2})", R"("spanId":{"id":2.0})"),
      // A decimal with more digits than a double holds.
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"double":{"_0":1844674407370955.1615}}})"),
      // Attribute values a little off their written form take the general path.
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"int":{"_0":-0}},"b":{"int":{"_0":1e2}}})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"int":{"_0":1234567890123456789}}})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"string":{"_0":"x\\ny"}},"b":{"bool":{"_0":false}}})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"string":{"_0" : "x" }}, "b":{ "bool":{"_0":true}}})"),
  };
  for (const auto& file : files) {
    Outcome fast = onePass(file);
    auto slow = tree(file);
    ASSERT_TRUE(slow.has_value()) << file;
    EXPECT_TRUE(fast.taken) << file;
    expectSameSpans(fast.spans, *slow, file);
  }
}

TEST(TraceFileOnePass, AttributeObjectsAndNumbersReadFromTheirBytesMatchTheTreeDecoder) {
  // Attribute objects and integers in their written form are read from the bytes; near misses of
  // that form go the general way. Either way the spans must be the tree decoder's.
  std::string run = runOf({makeSpan(1, 2, 1.5, 2)});
  const std::string quote16(16, 'q');
  const std::vector<std::pair<std::string, std::string>> edits = {
      // Whole doubles are written as integers.
      {R"("attributes":{})", R"("attributes":{"a":{"double":{"_0":56}},"b":{"double":{"_0":-3}},"c":{"double":{"_0":0}}})"},
      {R"("attributes":{})", R"("attributes":{"a":{"double":{"_0":-0}}})"},
      {R"("attributes":{})", R"("attributes":{"a":{"double":{"_0":123456789012345678}}})"},
      {R"("attributes":{})", R"("attributes":{"a":{"double":{"_0":1234567890123456789}}})"},
      {R"("attributes":{})", R"("attributes":{"a":{"int":{"_0":-123456789012345678}}})"},
      // Texts and keys whose quote or backslash falls on either side of sixteen-byte steps.
      {R"("attributes":{})", "\"attributes\":{\"" + quote16 + "\":{\"string\":{\"_0\":\"" + quote16 + quote16 + "\"}}}"},
      {R"("attributes":{})", "\"attributes\":{\"" + std::string(15, 'k') + "\":{\"string\":{\"_0\":\"" + std::string(17, 'v') + "\"}}}"},
      {R"("attributes":{})", "\"attributes\":{\"" + quote16 + "\\\\k\":{\"string\":{\"_0\":\"v\"}}}"},
      {R"("attributes":{})", "\"attributes\":{\"k\":{\"string\":{\"_0\":\"" + quote16 + "\\\"x\"}}}"},
      {R"("attributes":{})", R"("attributes":{"":{"string":{"_0":""}}})"},
      // Escaped texts are unescaped from the bytes as the parser unescapes them; surrogate pairs go
      // the general way.
      {R"("attributes":{})", R"("attributes":{"a":{"string":{"_0":"\" \\ \/ \b \f \n \r \t"}}})"},
      {R"("attributes":{})", R"("attributes":{"a":{"string":{"_0":"\u0041\u00e9\u20AC\u0000\u007f\u0800\uFFFF"}}})"},
      {R"("attributes":{})", R"("attributes":{"a":{"string":{"_0":")" + quote16 + R"(\n)" + quote16 + R"(\""}}})"},
      {R"("attributes":{})", R"("attributes":{"a":{"string":{"_0":"\ud83d\ude00 x"}}})"},
      {R"("name":"span")", R"("name":"sp\"a\"n\n")"},
      {R"({"unset":{}})", R"({"error":{"description":"tool \"x\"\nfailed \u00e9"}})"},
      // Objects a little off the written form.
      {R"("attributes":{})", R"("attributes":{"a":{"int":{"_0":1}} ,"b":{"int":{"_0":2}}})"},
      {R"("attributes":{})", R"("attributes":{"a" :{"int":{"_0":1}}})"},
      {R"("attributes":{})", R"("attributes":{ })"},
      {R"("attributes":{})", R"("attributes":{"a":{"int":{"_0":1}},"a":{"bool":{"_0":true}}})"},
      {R"("attributes":{})", R"("attributes":{"a":{"int":{"_0":1}},"b":{"stringArray":{"_0":["x"]}}})"},
      {R"("attributes":{})", R"("attributes":{"b":{"int":{"_0":1}},"a":{"int":{"_0":2}}})"},
      // Integers outside the members' plain form.
      {R"("spanId":{"id":2})", R"("spanId":{"id":9999999999999999999})"},
      {R"("spanId":{"id":2})", R"("spanId":{"id":18446744073709551615})"},
      {R"("spanId":{"id":2})", R"("spanId":{"id":2e0})"},
      {R"("startTime":1.5)", R"("startTime":-17)"},
      {R"("startTime":1.5)", R"("startTime":-0)"},
  };
  for (const auto& [from, to] : edits) {
    const std::string file = replaced(run, from, to);
    ASSERT_NE(file, run) << to;
    Outcome fast = onePass(file);
    auto slow = tree(file);
    ASSERT_TRUE(slow.has_value()) << file;
    EXPECT_TRUE(fast.taken) << file;
    expectSameSpans(fast.spans, *slow, file);
    ASSERT_EQ(fast.spans.size(), 1u) << file;
    EXPECT_EQ(std::signbit(fast.spans[0].startTime), std::signbit(slow->front().startTime)) << file;
    for (const auto& [key, value] : slow->front().attributes) {
      const auto* d = value.asDouble();
      const auto mine = fast.spans[0].attributes.find(key);
      if (d && mine != fast.spans[0].attributes.end() && mine->second.asDouble()) {
        EXPECT_EQ(std::signbit(*d), std::signbit(*mine->second.asDouble())) << file;
      }
    }
  }
}

TEST(TraceFileOnePass, DecimalsReadStraightFromTheInputMatchTheTreeDecoder) {
  // Doubles in their written form are read without the parser's number path; every spelling, near
  // halfway cases and range edges included, must give the tree decoder's double (or be left to it).
  std::string run = runOf({makeSpan(1, 2, 1.5, 2)});
  const std::vector<std::string> decimals = {
      "0.1", "-0.0", "0.0", "1e5", "1E+5", "-2.5e-3", "123.456e2", "0.30000000000000004",
      "9007199254740993.0", "9007199254740993.5", "1234567890.123456789", "12345678901234567890.5",
      "2.2250738585072011e-308", "2.2250738585072014e-308", "4.9e-324", "1.7976931348623157e308",
      "1e-0", "7e22", "7e23", "1.00000000000000011102230246251565404236316680908203125",
      // Leading zeros before many digits, a long exponent, more digits than 64 bits hold.
      "0.00000000000000000000012345678901234567", "-0.0000000000000000000001", "0.1234567890123456789",
      "0.12345678901234567890", "1e0000000000000000001", "1e-0000000000000000300", "1.5e-320",
      "12345678901234567890123.5e-3"};
  for (const auto& d : decimals) {
    const std::vector<std::string> files = {
        replaced(run, R"("startTime":1.5)", R"("startTime":)" + d),
        replaced(run, R"("attributes":{})", R"("attributes":{"a":{"double":{"_0":)" + d + "}}}"),
        replaced(run, R"("attributes":{})", R"("attributes":{"a":{"doubleArray":{"_0":[)" + d + ",1.5]}}}"),
    };
    for (const auto& file : files) {
      Outcome fast = onePass(file);
      auto slow = tree(file);
      ASSERT_TRUE(slow.has_value()) << file;
      EXPECT_TRUE(fast.taken) << file;
      expectSameSpans(fast.spans, *slow, file);
      // == does not tell -0.0 from 0.0.
      ASSERT_EQ(fast.spans.size(), 1u) << file;
      EXPECT_EQ(std::signbit(fast.spans[0].startTime), std::signbit(slow->front().startTime)) << file;
    }
  }
  // Random doubles as the writer spells them.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 500; ++i) {
    std::uint64_t bits = rng();
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    const std::string text = platform::foundation::shortestDoubleText(d);
    const std::string file = replaced(run, R"("attributes":{})", R"("attributes":{"a":{"double":{"_0":)" + text + "}}}");
    Outcome fast = onePass(file);
    auto slow = tree(file);
    ASSERT_TRUE(slow.has_value()) << file;
    EXPECT_TRUE(fast.taken) << file;
    expectSameSpans(fast.spans, *slow, file);
  }
}

// Every double a span holds, as bits: == does not tell -0.0 from 0.0.
std::vector<std::uint64_t> doubleBits(const std::vector<TelemetrySpan>& spans) {
  std::vector<std::uint64_t> out;
  auto add = [&](double d) { out.push_back(std::bit_cast<std::uint64_t>(d)); };
  auto addAll = [&](const TelemetryAttributes& attributes) {
    for (const auto& [key, value] : attributes) {
      if (const auto* d = value.asDouble()) add(*d);
      if (const auto* list = value.asDoubleArray()) std::ranges::for_each(*list, add);
    }
  };
  for (const auto& span : spans) {
    add(span.startTime);
    add(span.endTime);
    addAll(span.resource.attributes);
    addAll(span.attributes);
    for (const auto& event : span.events) {
      add(event.timestamp);
      addAll(event.attributes);
    }
  }
  return out;
}

// Number shapes the fast number path must read as the tree decoder's parser does, or leave to it:
// more than 19 significant digits (after "0." and its zeros too), long exponents, signed zeros,
// integers past 64 bits. Every kernel on both routes; a number in a start or end time, an event's
// time and every place an attribute holds a double. Whatever the tree decoder reads, the reader
// takes too, to the same bits; whatever it refuses, the reader leaves to it.
TEST(TraceFileOnePass, NumbersOfEveryShapeReadAsTheTreeDecoderReadsThem) {
  TelemetrySpan marked = makeSpan(1, 2, 111.5, 222.5);
  marked.resource.attributes = {{"r", V::makeDouble(333.5)}};
  marked.attributes = {{"d", V::makeDouble(444.5)}};
  marked.events = {{555.5, "token", {{"e", V::makeDouble(666.5)}}}};
  const std::string written = runOf({marked});
  const std::vector<std::string> markers = {"111.5", "222.5", "333.5", "444.5", "555.5", "666.5"};
  auto everywhere = [&](const std::string& number) {
    std::string file = written;
    for (const auto& marker : markers) file = replaced(file, marker, number);
    return file;
  };
  // A double list is outside the written form: the iterator reads its items.
  auto listed = [&](const std::string& number) {
    return replaced(everywhere(number), R"("d":{"double":{"_0":)" + number + "}}",
                    R"("d":{"doubleArray":{"_0":[)" + number + "," + number + "]}}");
  };
  const std::vector<std::string> numbers = {
      "0.99999999999999999999999", "0.1234567890123456789012", "-0.99999999999999999999999",
      "-0.1234567890123456789012", "0.99999999999999999999999e5", "0.1234567890123456789012E-3",
      "0.99999999999999999999999e+307", "0.12345678901234567890123e-330", "0.999999999999999999999999999999e-300",
      // Leading zeros after the point: 19 significant digits, then more.
      "0.0000000000000000000001234567890123456789", "0.00000000000000000000012345678901234567890123",
      "-0.000000000000000000000000000000000000000099999999999999999999999",
      "0.00000000000000000000000000000000000000000", "0.00000000000000000000000000000000000000001",
      // More than 19 digits before the point, or on both sides of it.
      "1.2345678901234567890123", "12345678901234567890.123", "9999999999999999999.9",
      "1.000000000000000000000000000001", "123456789012345678901234567890e-20",
      // Exponents: out of range either way, long, with leading zeros.
      "1e-400", "-1e-400", "0e999", "-0e999", "1e309", "1e00000000000000000001", "1e-00000000000000000000400",
      "1e-9999999999999999999", "1e99999999999999999999", "0.5e-0000000000000000000000000000000000000001",
      // Signed zeros.
      "-0.0", "-0", "-0e0", "0.0", "-0.000000000000000000000000000", "-0.00000000000000000000000000001e-400",
      // Integers near and past 64 bits.
      "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
      "18446744073709551615", "18446744073709551616", "12345678901234567890123", "-12345678901234567890123"};
  for (const auto& number : numbers) {
    for (const auto& file : {everywhere(number), listed(number)}) {
      const auto slow = tree(file);
      for (const bool bytesFirst : {true, false}) {
        const Outcome fast = onePass(file, bytesFirst);
        const std::string where = file + (bytesFirst ? "" : " (iterator)");
        EXPECT_EQ(fast.taken, slow.has_value()) << where;
        if (!fast.taken || !slow) continue;
        expectSameSpans(fast.spans, *slow, where);
        EXPECT_EQ(doubleBits(fast.spans), doubleBits(*slow)) << where;
      }
    }
  }
  // The tree decoder's own figures for the two numbers users sent.
  EXPECT_EQ(tree(everywhere("0.99999999999999999999999"))->front().startTime, 1.0);
  EXPECT_EQ(tree(everywhere("0.1234567890123456789012"))->front().endTime, 0.12345678901234568);

  // Integer members written as decimals read as the tree decoder reads them, or are left to it.
  const std::string run = runOf({makeSpan(1, 2, 1.5, 2)});
  const std::vector<std::string> integral = {
      "2.0", "2e0", "0.20000000000000000000000000e1", "0.19999999999999999999999999e1", "0.99999999999999999999999e1",
      "1.99999999999999999999999", "0.100000000000000000000000e29", "-0.0", "2.5"};
  for (const auto& number : integral) {
    for (const auto& file : {replaced(run, R"("spanId":{"id":2})", R"("spanId":{"id":)" + number + "}"),
                             replaced(run, R"("totalRecordedEvents":0)", R"("totalRecordedEvents":)" + number)}) {
      const auto slow = tree(file);
      for (const bool bytesFirst : {true, false}) {
        const Outcome fast = onePass(file, bytesFirst);
        EXPECT_EQ(fast.taken, slow.has_value()) << file;
        if (fast.taken && slow) expectSameSpans(fast.spans, *slow, file);
      }
    }
  }
}

TEST(TraceFileOnePass, AttributeKeysThatChangeFromSpanToSpanMatchTheTreeDecoder) {
  // Each span's attribute keys are first tried against the previous span's at the same place; spans
  // with fewer, more, other or reordered keys, and keys that the previous span held only unescaped,
  // must still give the tree decoder's maps, room included.
  auto span = [](std::uint64_t id, std::vector<std::string> keys) {
    TelemetrySpan s = attributedSpan(1, id, 0);
    std::int64_t n = 0;
    for (auto& key : keys) s.attributes.emplace(std::move(key), V::makeInt(++n));
    s.resource.attributes = s.attributes;
    return s;
  };
  // A key that, unescaped, reads as the bytes of a next span's two members.
  const std::string joined = R"(x":{"int":{"_0":1}},"y)";
  const std::vector<std::vector<TelemetrySpan>> files = {
      {span(1, {"a", "b", "c"}), span(2, {"a", "b"}), span(3, {"a", "b", "c", "d"}), span(4, {}), span(5, {"a"})},
      {span(1, {"a", "b"}), span(2, {"ab", "b"}), span(3, {"a", "bc"}), span(4, {"a", "b"})},
      {span(1, {"k1", "k2", "k3"}), span(2, {"k0", "k2"}), span(3, {"k1", "k2", "k3"})},
      {span(1, {joined}), span(2, {"x", "y"}), span(3, {joined, "z"})},
      {span(1, {"a\"b", "c"}), span(2, {"a", "c"}), span(3, {"a\nb"})},
  };
  for (const auto& spans : files) {
    const std::string file = runOf(spans);
    for (const bool bytesFirst : {true, false}) {
      Outcome fast = onePass(file, bytesFirst);
      auto slow = tree(file);
      ASSERT_TRUE(slow.has_value()) << file;
      EXPECT_TRUE(fast.taken) << file;
      expectSameSpans(fast.spans, *slow, file);
      ASSERT_EQ(fast.spans.size(), spans.size()) << file;
      for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(fast.spans[i].attributes, spans[i].attributes) << file;
        EXPECT_EQ(fast.spans[i].attributes.capacity(), spans[i].attributes.size()) << file;
      }
    }
  }
}

TEST(TraceFileOnePass, ChecksTheEncodingOfTheTextsItReadsFromTheBytes) {
  // The byte route checks only the texts that hold other than ASCII: those that are UTF-8 are taken
  // as the tree decoder gives them, and any that is not leaves the document to the tree decoder,
  // which refuses it; so does any other byte outside the written form.
  std::string run = runOf({makeSpan(1, 2, 1.5, 2)});
  const std::string attribute = R"("attributes":{})";
  auto withText = [&](const std::string& text) {
    return replaced(run, attribute, R"("attributes":{"k":{"string":{"_0":")" + text + R"("}}})");
  };
  auto withKey = [&](const std::string& key) {
    return replaced(run, attribute, R"("attributes":{")" + key + R"(":{"int":{"_0":1}}})");
  };
  const std::string sixteen(16, 'x');
  const std::vector<std::string> sound = {
      withText("caf\xC3\xA9"), withText(sixteen + "\xE2\x82\xAC" + sixteen), withText("\xF0\x9F\x98\x80\\n\xC3\xA9"),
      withKey("cl\xC3\xA9"), replaced(run, R"("name":"span")", "\"name\":\"\xC3\xA9t\xC3\xA9\""),
  };
  for (const auto& file : sound) {
    Outcome fast = onePass(file);
    auto slow = tree(file);
    ASSERT_TRUE(slow.has_value()) << file;
    EXPECT_TRUE(fast.taken) << file;
    expectSameSpans(fast.spans, *slow, file);
  }
  const std::vector<std::string> unsound = {
      withText("caf\xC3"), withText("\xC3" + sixteen), withText(sixteen + "\xFF"), withText("\xC0\xAF"),
      withText("\xED\xA0\x80"), withText("x\\n\xE2\x82"), withKey("cl\xC3"), withKey(sixteen + "\xE2\x28\xA1"),
      replaced(run, R"("name":"span")", "\"name\":\"sp\x80n\""),
      replaced(run, R"("kind":"internal")", "\"kind\":\"intern\xC3\xA1l\""),
      run + "\xC3\xA9",
  };
  for (const auto& file : unsound) {
    for (const bool bytesFirst : {true, false}) {
      Outcome fast = onePass(file, bytesFirst);
      EXPECT_FALSE(fast.taken) << file;
    }
    EXPECT_FALSE(tree(file).has_value()) << file;
  }
}

TEST(TraceFileOnePass, LeavesOtherDocumentsToTheTreeDecoder) {
  std::string run = runOf({makeSpan(1, 2, 1.5, 2)});
  const std::vector<std::string> files = {
      replaced(run, R"("name":"span")", R"("name":"span","unknown":1)"),         // ignored by the tree
      replaced(run, R"("name":"span")", R"("name":"span","name":"other")"),      // last one wins there
      replaced(run, R"({"unset":{}})", R"({"unset":5})"),                        // payload not looked at
      replaced(run, R"({"unset":{}})", R"({"unset":{},"ok":{}})"),               // two cases
      replaced(run, R"("traceId")", R"("trace\u0049d")"),                        // escaped member name
      replaced(run, R"("spanId":{"id":2})", R"("spanId":{"id":-2})"),            // out of range
      replaced(run, R"("spanId":{"id":2})", R"("spanId":{"id":18446744073709551616})"),
      replaced(run, R"("kind":"internal")", R"("kind":"INTERNAL")"),
      replaced(run, R"("hasEnded":true)", R"("hasEnded":null)"),
      replaced(run, R"("hasEnded":true,)", ""),                                  // missing member
      replaced(run, R"("traceFlags":{"options":0})", R"("traceFlags":{"options":256})"),
      run + "]",                                                                 // content after the root
      run + "[",
      run + "1,",
      replaced(run, "true", "tru"),
      replaced(run, R"("span")", "\"sp\x01n\""),
      replaced(run, R"("span")", "\"sp\xFFn\""),
      replaced(run, R"("spanId":{"id":2})", R"("spanId":{"id":1844674407370955.1615})"),
      // Attribute values near their written form that the tree decoder refuses.
      replaced(run, R"("attributes":{})", "\"attributes\":{\"a\":{\"string\":{\"_0\":\"x\x01\"}}}"),
      replaced(run, R"("attributes":{})", "\"attributes\":{\"a\":{\"string\":{\"_0\":\"\xC3\"}}}"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"int":{"_0":01}}})"),
      // Escapes the parser refuses.
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"string":{"_0":"x\qy"}}})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"string":{"_0":"x\u12G4"}}})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"string":{"_0":"x\u12"}}})"),
      replaced(run, R"("name":"span")", R"("name":"sp\an")"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"int":{"_0":-}}})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"int":{"_0":12345678901234567890}}})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"bool":{"_0":truex}}})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"string":{"_0":"x"}}}})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"string":{"_0":"x"},"_0":"y"}})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"int":{"_0":1}},})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"int":{"_0":1}}"b":{"int":{"_0":1}}})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"double":{"_0":01}}})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"double":{"_0":1}}}})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a"})"),
      replaced(run, R"("spanId":{"id":2})", R"("spanId":{"id":02})"),
      replaced(run, R"("attributes":{})", R"("attributes":{"a":{"double":{"_0":99999999999999999999}}})"),
      replaced(run, R"("startTime":1.5)", R"("startTime":123456789012345678901)"),
      replaced(run, R"("traceFlags":{"options":0})", R"("traceFlags":{"options":-})"),
      "{}",
  };
  for (const auto& file : files) {
    EXPECT_FALSE(onePass(file).taken) << file;
    // The full decoder gives the tree decoder's answer for them.
    auto slow = tree(file);
    auto full = TraceDecoder{}.decodeSpans(file);
    ASSERT_EQ(full.has_value(), slow.has_value()) << file;
    if (slow) {
      EXPECT_EQ(*full, *slow) << file;
    } else {
      EXPECT_EQ(full.error().context, slow.error().description()) << file;
    }
  }
}

TEST(TraceFileOnePass, DeepValuesAreLeftToTheTreeDecoder) {
  std::string value = R"({"int":{"_0":1}})";
  for (int i = 0; i < 40; ++i) value = R"({"array":{"_0":{"values":[)" + value + "]}}}";
  std::string file = replaced(runOf({makeSpan(1, 2, 1.5, 2)}), R"("attributes":{})",
                              R"("attributes":{"deep":)" + value + "}");
  EXPECT_FALSE(onePass(file).taken);
  auto slow = tree(file);
  ASSERT_TRUE(slow.has_value());
  auto full = TraceDecoder{}.decodeSpans(file);
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(*full, *slow);
}

// Damaged copies of a written file: wherever the one-pass reader takes one, the tree decoder reads
// it to the same spans.
TEST(TraceFileOnePass, DamagedFilesItTakesMatchTheTreeDecoder) {
  const std::string original = richFile();
  // With control characters and bytes outside UTF-8 too: the byte route reads without stage 1.
  const std::string alphabet = std::string("{}[]:,\"\\0123456789.eE-+ntrufalsx_u\x01\x1f\x7f\xc3\xa9\xff") + '\0';
  std::mt19937_64 rng(20261218);
  int taken = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string file = original;
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits && !file.empty(); ++e) {
      const std::size_t at = rng() % file.size();
      const char c = alphabet[rng() % alphabet.size()];
      switch (rng() % 4) {
        case 0: file.erase(at, 1 + rng() % 4); break;
        case 1: file.insert(at, 1, c); break;
        case 2: file[at] = c; break;
        default: {
          // A copy of a nearby stretch, as a repeated member or value would be.
          const std::size_t length = std::min<std::size_t>(1 + rng() % 40, file.size() - at);
          file.insert(rng() % file.size(), file.substr(at, length));
          break;
        }
      }
    }
    Outcome fast = onePass(file);
    if (!fast.taken) continue;
    ++taken;
    auto slow = tree(file);
    ASSERT_TRUE(slow.has_value()) << slow.error().description() << "\n" << file;
    expectSameSpans(fast.spans, *slow, file);
  }
  // Some damage leaves a valid written form (a changed digit or letter of a string).
  EXPECT_GT(taken, 0);
}

}  // namespace
