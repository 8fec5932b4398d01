// A tool call's input and output: which keys are read in which order, and how a payload reads
// as display lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Skorvel/Services/ToolCallPayload.h"
#include "tests/Skorvel/Services/SpanFixtures.h"

namespace skorvel {
namespace {

using namespace skorvel::test;
using P = ToolCallPayload;
using T = TraceTelemetryAttributes;
using Lines = std::vector<std::string>;

TEST(ToolCallPayload, ConventionKeysAreReadAfterTheCallersOwn) {
  const auto current = attrs({{"gen_ai.tool.call.arguments", str(R"({"city":"Paris"})")},
                              {"gen_ai.tool.call.result", str(" {\"temp_c\":18} \n")}});
  EXPECT_EQ(P::input(current), R"({"city":"Paris"})");
  EXPECT_EQ(P::output(current), R"({"temp_c":18})");
  EXPECT_EQ(P::input(current, T::toolInputKeys), R"({"city":"Paris"})");

  // A key the caller reads first wins; a blank one falls through to the conventions' key.
  auto both = current;
  both.emplace("zolva.fm.tool.arguments", str("q=x"));
  both.emplace("tool.result", str("   "));
  EXPECT_EQ(P::input(both, T::toolInputKeys), "q=x");
  EXPECT_EQ(P::output(both, T::toolOutputKeys), R"({"temp_c":18})");

  EXPECT_FALSE(P::input(attrs({{"gen_ai.tool.call.arguments", str(" \n ")}})));
  EXPECT_FALSE(P::output(attrs({{"tool.name", str("get_weather")}})));
}

TEST(ToolCallPayload, DisplayLinesDecodeJSONText) {
  struct Case {
    const char* text;
    Lines lines;
  };
  const Case cases[] = {
      {R"({"temp_c":18,"sky":"cloudy"})", {"{", R"(  "temp_c": 18,)", R"(  "sky": "cloudy")", "}"}},
      // Members keep the order they were sent in; nested values stay on their member's line.
      {R"({"z":1,"loc":{"lat":48.85,"tags":["a","b"]},"ok":true,"none":null})",
       {"{", R"(  "z": 1,)", R"(  "loc": {"lat": 48.85, "tags": ["a", "b"]},)", R"(  "ok": true,)", R"(  "none": null)", "}"}},
      {R"([{"id":1},"two"])", {"[", R"(  {"id": 1},)", R"(  "two")", "]"}},
      {"{}", {"{}"}},
      {" [ ] ", {"[]"}},
      // A JSON string reads as its text; line breaks and quotes inside it are decoded.
      {R"("line one\nsaid \"hi\"")", {"line one", "said \"hi\""}},
      {"42", {"42"}},
      // Control characters inside decoded strings stay escaped, so each line stays one line.
      {R"({"note":"a\nb"})", {"{", R"(  "note": "a\nb")", "}"}},
      // Text that is not JSON shows as it was sent, one line per line.
      {"sunny\r\nwarm", {"sunny", "warm"}},
      {R"({"city":"Par)", {R"({"city":"Par)"}},
      {R"("  ")", {R"("  ")"}},
      {"  \n ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(P::displayLines(c.text), c.lines) << c.text;
}

TEST(ToolCallPayload, DeepValuesEndInTheirCompactForm) {
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "[";
  deep += "1";
  for (int i = 0; i < 40; ++i) deep += "]";
  const Lines lines = P::displayLines("{\"deep\":" + deep + "}");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[1].starts_with("  \"deep\": [[")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with("1" + std::string(40, ']'))) << lines[1];
}

}  // namespace
}  // namespace skorvel
