// Reading payload lines: presentation, messages, fields, tones, failure summaries, and the JSON
// highlighter checked against the regular expressions it stands for.
#include <gtest/gtest.h>

#include <random>

#include "Platform/Foundation/Regex.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerPayload.h"
#include "Skorvel/Pages/TraceViewer/Model/TraceViewerText.h"

namespace skorvel::traceviewer {
namespace {

using Lines = std::vector<std::string>;
using K = PayloadPresentation::Kind;

// Pins which reading wins when a payload fits several. A failure marker beats the message line
// beside it, and a message beats the fields around it. Lines holding just a bracket, and blank
// lines, are left out, so such a payload reads as empty. "}," is not such a line and stays in the
// text.
TEST(PayloadPresentation, Classification) {
  struct Case {
    const char* what;
    Lines lines;
    CodeSyntax syntax;
    K kind;
    // Expected text, compared for Kind::text alone; the other kinds leave it empty here.
    std::string text;
  };
  const Case cases[] = {
      {"nothing", {}, CodeSyntax::json, K::text, "// no payload"},
      {"brackets only", {"{", "", "  }"}, CodeSyntax::json, K::text, "// no payload"},
      {"one message", {"{ \"role\": \"user\", \"content\": \"Hello\" }"}, CodeSyntax::json, K::messages, ""},
      {"message wins over fields", {"{", "  \"role\": \"user\", \"content\": \"Hi\"", "  \"a\": 1", "}"}, CodeSyntax::json, K::messages, ""},
      {"fields", {"{", "  \"model\": \"gpt\",", "  \"temperature\": 0.2,", "  \"stream\": true", "}"}, CodeSyntax::json, K::fields, ""},
      {"numbers per line", {"[", "1", "2", "3", "]"}, CodeSyntax::json, K::rawCode, ""},
      {"numbers plain", {"[", "1", "2", "3", "]"}, CodeSyntax::plain, K::text, "1\n2\n3"},
      {"two prose lines", {"  hello there", "general kenobi"}, CodeSyntax::json, K::text, "hello there\ngeneral kenobi"},
      {"failure first", {"// call failed", "{ \"role\": \"user\", \"content\": \"x\" }", "\"message\": \"boom\""}, CodeSyntax::json,
       K::text, "boom"},
      {"empty value only", {"{", "  \"a\": \"\"", "}"}, CodeSyntax::json, K::text, "\"a\": \"\""},
      {"closing brace with comma", {"x", "},"}, CodeSyntax::json, K::text, "x\n},"},
  };
  for (const auto& c : cases) {
    auto p = payloadPresentation(c.lines, c.syntax);
    EXPECT_EQ(p.kind, c.kind) << c.what;
    if (c.kind == K::text) {
      EXPECT_EQ(p.text, c.text) << c.what;
    }
  }
}

// Nine lines go in and six fields come out: the line without a colon, the one with an empty key
// and the one with an empty value are dropped.
TEST(PayloadFields, KeysValuesAndTones) {
  auto fields = payloadFields({"\"model\": \"gpt-4o\",", "\"temperature\": 0.2,", "\"stream\": true", "\"n\": \"42\"",
                               "\"url\": \"https://x.test:8080/a\"", "\"list\": [", "no colon here", ": orphan", "\"e\": \"\""});
  ASSERT_EQ(fields.size(), 6u);
  EXPECT_EQ(fields[0], (PayloadField{"model", "gpt-4o", PayloadFieldTone::normal}));
  EXPECT_EQ(fields[1].tone, PayloadFieldTone::number);
  EXPECT_EQ(fields[2].tone, PayloadFieldTone::boolean);
  // The tone is judged after the quotes are stripped, so a quoted 42 is still a number.
  EXPECT_EQ(fields[3], (PayloadField{"n", "42", PayloadFieldTone::number}));
  // The first colon splits key from value; the later ones in the scheme and the port stay in the
  // value.
  EXPECT_EQ(fields[4].value, "https://x.test:8080/a");
  EXPECT_EQ(fields[5].value, "[");
  EXPECT_EQ(payloadFieldTone("null"), PayloadFieldTone::normal);
  // Exponents and hex floats count as numbers here, while the highlighter finds no literal in
  // "1e5".
  EXPECT_EQ(payloadFieldTone("1e5"), PayloadFieldTone::number);
  EXPECT_EQ(payloadFieldTone("0x1p3"), PayloadFieldTone::number);
}

TEST(FailureSummary, Cases) {
  struct Case {
    const char* what;
    Lines lines;
    // nullopt means no failure was detected. An empty string means a failure was detected but no
    // line was worth showing, so callers have to tell the two apart.
    std::optional<std::string> summary;
  };
  const Case cases[] = {
      {"no failure", {"{", "\"a\": 1", "}"}, std::nullopt},
      {"message value", {"// no output \u2014 CALL FAILED", "{", "  \"error\": {", "    \"message\": \"timeout\"", "  }", "}"}, "timeout"},
      {"capital key", {"call failed", "\"Message\": \"x\"", "more"}, "call failed \"Message\": \"x\" more"},
      {"keys after", {"\"error\": 1", "\"message\": \"a\", \"code\": \"b\""}, "a\", \"code\": \"b"},
      {"all dropped", {"{", "\"error\": \"unknown\"", "}"}, ""},
      {"no message", {"\"error\": 1", "  detail one ", "{x"}, "detail one"},
  };
  // The value of "message" runs to the last quote of its line, hence a", "code": "b. The key is
  // matched in lower case; without it, the remaining lines are trimmed and joined with spaces.
  for (const auto& c : cases) EXPECT_EQ(failureSummary(c.lines), c.summary) << c.what;
  // Blank lines go, but the kept lines hold on to their own leading and trailing spaces.
  EXPECT_EQ(fallbackText({"  a", "", "  ", "b "}), "  a\nb ");
  EXPECT_EQ(fallbackText({" "}), "");
}

// Detection agrees with searching each line lower-cased, for the parts in any letter case, at
// the ends of a line, overlapping false starts and non-ASCII neighbours.
TEST(FailureSummary, DetectionAgreesWithTheLowerCasedSearch) {
  const std::string pieces[] = {"call failed", "CALL FAILED", "cAlL fAiLeD", "call faile", "ccall failed", "call  failed",
                                "\"error\"", "\"ERROR\"", "\"Error", "error\"", "\"\"error\"", "x", " ", "\u00c9",
                                "\u212a", "\u0130", "c", "C", "\""};
  // The fixed seed repeats the same lines on each run, so a failure can be reproduced.
  std::mt19937 rng(20);
  for (int round = 0; round < 2000; ++round) {
    std::string line;
    const int n = int(rng() % 6);
    for (int k = 0; k < n; ++k) line += pieces[rng() % std::size(pieces)];
    const std::string lower = lowered(line);
    const bool expected = lower.find("call failed") != std::string::npos || lower.find("\"error\"") != std::string::npos;
    EXPECT_EQ(failureSummary({line}).has_value(), expected) << line;
  }
}

// What the regular expressions of the highlighter and of the quoted-value reader find.
std::vector<std::pair<size_t, size_t>> regexMatches(const char* pattern, std::string_view line) {
  auto re = platform::foundation::Regex::make(pattern);
  EXPECT_TRUE(re.has_value());
  std::vector<std::pair<size_t, size_t>> out;
  for (const auto& m : re->allMatches(line)) out.emplace_back(m.range.begin, m.range.end);
  return out;
}

// The key goes into the pattern unescaped, so it must hold no regex metacharacters. groups[0] is
// the first capture, the text between the value's quotes, and not the whole match.
std::optional<std::string> regexQuoted(std::string_view key, std::string_view line) {
  auto re = platform::foundation::Regex::make("\"" + std::string(key) + "\"\\s*:\\s*\"([^\"]*)\"");
  auto m = re->firstMatch(line);
  if (!m || m->groups.empty() || !m->groups[0]) return std::nullopt;
  return std::string(line.substr(m->groups[0]->begin, m->groups[0]->length()));
}

TEST(JsonHighlight, AgreesWithTheRegularExpressions) {
  std::vector<std::string> lines = {
      "{ \"ok\": true, \"n\": 12.5, \"x\": null }", "  \"v\": \"true\",", "\"a\": 1, \"b\": 1, \"a\": 1", "-42", "1e5", "12.5a 3.", "\"\" \"x\"",
      "\"esc \\\" q\" tail\"", "trueish true_ _true false", "caf\u00e9 42 \u00e942", "1.2.3", "\"unterminated", "",
      "  \"role\": \"user\" , \"content\" :  \"hi there\"",
  };
  std::mt19937 rng(7);
  const std::string alphabet = "\"tfnrulase0123456789.:,{}[] _-\\x\u00e9";
  for (int i = 0; i < 2000; ++i) {
    std::string l;
    const int n = int(rng() % 30);
    for (int k = 0; k < n; ++k) {
      size_t at = rng() % alphabet.size();
      // A pick that lands on the second byte of the accented letter is skipped, which makes some
      // lines shorter than n.
      if ((static_cast<unsigned char>(alphabet[at]) & 0xC0) == 0x80) continue;  // keep characters whole
      l += alphabet[at];
      // Taking exactly one more byte works because the alphabet's one non-ASCII letter is two
      // bytes long in UTF-8. A three-byte letter added there would be cut.
      if (static_cast<unsigned char>(alphabet[at]) >= 0xC0) l += alphabet[at + 1];
    }
    lines.push_back(l);
  }
  for (const auto& l : lines) {
    // The pattern needs at least one character between quotes. In "" "x" the match therefore
    // starts at the second quote and covers bytes 1 to 4, the space between the two strings.
    ASSERT_EQ(jsonStringMatches(l), regexMatches("\"[^\"]+\"", l)) << l;
    // Word boundaries decide the odd numbers: "12.5a" gives 12, because 5 runs into a letter, and
    // "1.2.3" gives 1.2 and then 3.
    ASSERT_EQ(jsonLiteralMatches(l), regexMatches("\\b(true|false|null|\\d+(?:\\.\\d+)?)\\b", l)) << l;
    ASSERT_EQ(quotedValue("role", l), regexQuoted("role", l)) << l;
    ASSERT_EQ(quotedValue("content", l), regexQuoted("content", l)) << l;
  }
}

TEST(JsonHighlight, LiteralsWinInsideStrings) {
  // The quoted true spans bytes 5 to 11 and is cut into quote, literal, quote, so runs never
  // overlap. The minus at byte 13 belongs to no run; the last literal is the 3 alone.
  auto runs = highlightJSON("\"v\": \"true\", -3");
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0], (JsonRun{0, 3, JsonRun::Kind::string}));
  EXPECT_EQ(runs[1], (JsonRun{5, 6, JsonRun::Kind::string}));
  EXPECT_EQ(runs[2], (JsonRun{6, 10, JsonRun::Kind::literal}));
  EXPECT_EQ(runs[3], (JsonRun{10, 11, JsonRun::Kind::string}));
  EXPECT_EQ(runs[4], (JsonRun{14, 15, JsonRun::Kind::literal}));
  EXPECT_TRUE(highlightJSON("1e5 {}").empty());
}

TEST(PayloadMessages, OneLineEach) {
  // A line needs both keys to become a message, in either order, so the second line gives none.
  // The content stops at the first quote even after a backslash, which leaves the backslash as its
  // last character.
  auto m = payloadMessages({"{ \"role\": \"user\", \"content\": \"Hello\" }", "\"role\": \"x\"", "\"content\": \"say \\\"hi\\\"\", \"role\": \"a\""});
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], (InferencePayloadMessage{"user", "Hello"}));
  EXPECT_EQ(m[1].content, "say \\");
}

}  // namespace
}  // namespace skorvel::traceviewer
