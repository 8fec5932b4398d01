// Throughput of the helpers that sit on the trace-file paths: double texts, JSON writing and
// canonical text comparison.
#include "Platform/Foundation/JsonWriter.h"
#include "Platform/Foundation/NumberText.h"
#include "Platform/Foundation/Unicode.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

using namespace platform::foundation;

namespace {

// The seed is fixed, so repeated runs of one build format the same 4096 numbers.
std::vector<double> sampleDoubles() {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> seconds(7e8, 8e8);
  std::vector<double> values(4096);
  for (auto& v : values) v = seconds(rng);
  return values;
}

void BM_ShortestDoubleText(benchmark::State& state) {
  const auto values = sampleDoubles();
  std::size_t i = 0;
  for (auto _ : state) {
    // 4095 is the sample count minus one, so the mask wraps the index (4096 becomes 0) without a
    // division. This works only while the count is a power of two, and both must change together.
    benchmark::DoNotOptimize(shortestDoubleText(values[i++ & 4095]));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ShortestDoubleText);

void BM_JsonWriterSpanLikeObject(benchmark::State& state) {
  const auto values = sampleDoubles();
  std::size_t bytes = 0;
  for (auto _ : state) {
    JsonWriter w;
    w.beginObject();
    w.key("attributes");
    w.beginObject();
    for (int k = 0; k < 30; ++k) {
      w.key("gen_ai.attribute.key");
      w.beginObject();
      w.key("string");
      w.beginObject();
      w.key("_0");
      w.value("some value with a / slash and \"quotes\"");
      w.endObject();
      w.endObject();
    }
    w.endObject();
    w.key("startTime");
    (void)w.value(values[0]);
    w.endObject();
    // Read before take(), so the count does not depend on what the writer holds afterwards.
    bytes += w.str().size();
    benchmark::DoNotOptimize(w.take());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_JsonWriterSpanLikeObject);

void BM_CompareCanonicalAscii(benchmark::State& state) {
  // The two keys agree for 13 bytes and differ at the next, 'i' against 'o'.
  const std::string a = "gen_ai.usage.input_tokens";
  const std::string b = "gen_ai.usage.output_tokens";
  for (auto _ : state) benchmark::DoNotOptimize(compareCanonical(a, b));
}
BENCHMARK(BM_CompareCanonicalAscii);

// The same text in two spellings: a has the composed letter (C3 A9), b an e followed by the
// combining accent (CC 81). They are canonically equal, though a takes 14 bytes and b 17, and a
// plain byte comparison would already stop at the fourth.
void BM_CompareCanonicalNonAscii(benchmark::State& state) {
  const std::string a = "caf\xC3\xA9.r\xC3\xA9sum\xC3\xA9";
  const std::string b = "cafe\xCC\x81.re\xCC\x81sume\xCC\x81";
  for (auto _ : state) benchmark::DoNotOptimize(compareCanonical(a, b));
}
BENCHMARK(BM_CompareCanonicalNonAscii);

}  // namespace
BENCHMARK_MAIN();
