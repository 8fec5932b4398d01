// Trace files and JSON texts far above the size the per-thread parser keeps: every size up to the
// reader's cap decodes, one byte more gives the cap error.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TraceTestSupport.h"
#include "ZolvaTraceKit/TraceLoader.h"

using namespace zolva::tracekit;
using namespace zolva::tracekit::testing;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kCap = TraceFileReader::kApplicationMaxFileSizeBytes;

// The JSON of one span record, taken from its one-span run "[{...}],".
std::string recordOf(const TelemetrySpan& span) {
  std::string run = runOf({span});
  EXPECT_TRUE(run.starts_with("[{") && run.ends_with("}],")) << run.substr(0, 40);
  return run.substr(1, run.size() - 3);
}

// One trace in a single run of exactly `bytes` bytes (padded with trailing spaces): a root span and
// as many children with a long prompt as fit. Children differ only in their span id, so the text is
// made by filling a template rather than by encoding each span.
struct GeneratedFile {
  std::string content;
  std::size_t spanCount = 0;
};

GeneratedFile generatedFile(std::size_t bytes) {
  // Ids are written as decimal numbers: every child id has the template's 19 digits.
  constexpr std::uint64_t kFirstId = 1'000'000'000'000'000'000;
  TelemetrySpan child = attributedSpan(9, kFirstId, 4);
  child.startTime = 10;
  child.endTime = 11;
  child.attributes.emplace("gen_ai.prompt", TelemetryAttributeValue::makeString(std::string(1500, 'p')));
  const std::string root = recordOf(attributedSpan(9, 1, 4));
  const std::string record = recordOf(child);
  const std::string idText = "\"spanId\":{\"id\":" + std::to_string(kFirstId) + "}";
  const std::size_t idAt = record.find(idText) + idText.size() - 20;
  EXPECT_NE(record.find(idText), std::string::npos);

  GeneratedFile file;
  file.content.reserve(bytes);
  file.content = "[" + root;
  const std::size_t tail = 2;  // "],"
  std::uint64_t id = kFirstId;
  while (file.content.size() + 1 + record.size() + tail <= bytes) {
    file.content += ',';
    const std::size_t at = file.content.size() + idAt;
    file.content += record;
    file.content.replace(at, 19, std::to_string(id++));
  }
  file.content += "],";
  EXPECT_LE(file.content.size(), bytes);
  file.content.append(bytes - file.content.size(), ' ');
  file.spanCount = 1 + static_cast<std::size_t>(id - kFirstId);
  return file;
}

TraceLoader loaderFor(const fs::path& folder) {
  return TraceLoader{TraceFileLocator{folder}, TraceFileReader{}, TraceDecoder{}};
}

struct SizeCase {
  const char* name;
  std::size_t bytes;
};

class LargeTraceFile : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LargeTraceFile, LoadsWithEverySpan) {
  const GeneratedFile file = generatedFile(GetParam().bytes);
  ASSERT_EQ(file.content.size(), GetParam().bytes);
  ScratchFolder folder;
  folder.write("1700000000000", file.content);

  auto result = loaderFor(folder.path()).loadTracesWithFailures();
  ASSERT_TRUE(result);
  ASSERT_TRUE(result->failures.empty()) << description(result->failures.front().error);
  ASSERT_EQ(result->traces.size(), 1u);
  EXPECT_EQ(result->traces[0].spanCount(), file.spanCount);
  const auto& last = result->traces[0].spans().back();
  EXPECT_EQ(last.attributes.at("gen_ai.prompt").asString()->size(), 1500u);

  // The same bytes given to the decoder as text (the sizes near the reused parser's limit matter).
  if (GetParam().bytes > 5'000'000) return;
  auto decoded = TraceDecoder{}.decodeSpans(file.content);
  ASSERT_TRUE(decoded) << decoded.error().description();
  EXPECT_EQ(decoded->size(), file.spanCount);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeTraceFile,
                         ::testing::Values(SizeCase{"kib511", 511u << 10}, SizeCase{"kib512", 512u << 10},
                                           SizeCase{"kib513", 513u << 10}, SizeCase{"mb5", 5'000'000},
                                           SizeCase{"mb50", 50'000'000},
                                           SizeCase{"atTheCap", static_cast<std::size_t>(kCap)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LargeTraceFileCap, OneByteOverTheCapIsRefused) {
  ScratchFolder folder;
  const auto path = folder.write("1700000000000", std::string(static_cast<std::size_t>(kCap) + 1, ' '));
  auto result = loaderFor(folder.path()).loadTracesWithFailures();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->traces.empty());
  ASSERT_EQ(result->failures.size(), 1u);
  EXPECT_EQ(result->failures[0].error, TraceLoadError(TraceFileError::fileTooLarge(path, kCap + 1, kCap)));
}

TEST(LargeJsonText, SpanArrayAboveTheReusedParserSizeDecodes) {
  std::vector<TelemetrySpan> spans;
  for (std::uint64_t id = 1; id <= 800; ++id) spans.push_back(attributedSpan(4, id, 30));
  const std::string json = *encodeTelemetrySpans(spans);
  ASSERT_GT(json.size(), 1u << 20);
  auto decoded = decodeTelemetrySpans(json);
  ASSERT_TRUE(decoded) << decoded.error().description();
  ASSERT_EQ(decoded->size(), spans.size());
  EXPECT_EQ(decoded->back(), spans.back());

  // Smaller texts after it still go through the reused parser.
  auto small = decodeTelemetrySpans(*encodeTelemetrySpans({spans.front()}));
  ASSERT_TRUE(small);
  EXPECT_EQ(small->front(), spans.front());
}

}  // namespace
