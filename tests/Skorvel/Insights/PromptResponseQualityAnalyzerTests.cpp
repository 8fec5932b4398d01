/*
 * Pins down the rules that score a prompt or a response and the evidence ranges that point back
 * into its text. The request and response analyses each return a report, whose issue ids, score,
 * tier and suggestions are compared with worked examples. Lower-level helpers that split lines,
 * normalize text and build ranges are also called directly, because their offsets feed the
 * evidence in those reports. Offsets count UTF-16 units from the start of the text with an
 * exclusive end, while line numbers start at 1. Many expectations depend on order, so reordering
 * the checks in the analyzer changes results here.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Skorvel/Insights/InsightsTraceAnalysis.h"
#include "Skorvel/Insights/PromptResponseQualityAnalyzer.h"
#include "tests/Skorvel/FlowGraph/FlowGraphTestSpans.h"
#include "tests/Skorvel/Services/GenAIMessageFixtures.h"

namespace skorvel {
namespace {

using Analyzer = PromptResponseQualityAnalyzer;

// Keeps the report's order, so comparing the result with a list checks the sequence of issues as
// well as their presence.
std::vector<std::string> ids(const PromptResponseQualityReport& r) {
  std::vector<std::string> out;
  for (const auto& i : r.issues) out.push_back(i.id);
  return out;
}

bool hasIssue(const PromptResponseQualityReport& r, std::string_view id) {
  return std::any_of(r.issues.begin(), r.issues.end(), [&](const auto& i) { return i.id == id; });
}

// The pointer refers into the report's own issue list. Pass a named report that outlives its use;
// with a temporary the pointer would dangle at the end of the statement. For a plain yes or no on
// a temporary, hasIssue is enough.
const PromptResponseIssue* issue(const PromptResponseQualityReport& r, std::string_view id) {
  for (const auto& i : r.issues)
    if (i.id == id) return &i;
  return nullptr;
}

TEST(AnalyzeRequest, StrongPromptWorkedExample) {
  auto r = Analyzer::analyzeRequest(
      "Summarize this article in 3 bullet points. Do not include opinions. Done when each bullet is under 20 words.");
  EXPECT_EQ(r.score, 100);
  EXPECT_EQ(r.tier(), "S+");
  EXPECT_EQ(r.summary, "Prompt is clear and actionable.");
  EXPECT_EQ(r.strengths, (std::vector<std::string>{"Prompt has enough context to infer a task.",
                                                   "Prompt expresses a concrete user intent.",
                                                   "Prompt includes explicit constraints.",
                                                   "Prompt defines an output format.",
                                                   "Prompt includes verification/acceptance language."}));
  EXPECT_TRUE(r.issues.empty());
  EXPECT_TRUE(r.suggestions.empty());
  // Counted with spaces and punctuation: the sentences have 42, 24 and 40 characters, plus two
  // spaces between them, which makes 108.
  EXPECT_EQ(r.characterCount, 108);
  EXPECT_EQ(r.wordCount, 19);
  EXPECT_EQ(r.readingSeconds, 7);
}

TEST(AnalyzeRequest, FixItWorkedExample) {
  auto r = Analyzer::analyzeRequest("fix it");
  EXPECT_EQ(r.score, 53);
  EXPECT_EQ(r.tier(), "D");
  EXPECT_EQ(r.summary, "Prompt has moderate ambiguity and may drift.");
  EXPECT_EQ(r.strengths, std::vector<std::string>{"Prompt expresses a concrete user intent."});
  EXPECT_EQ(ids(r), (std::vector<std::string>{"thin-context", "missing-constraints", "missing-format",
                                              "missing-acceptance"}));
  EXPECT_EQ(r.suggestions, (std::vector<std::string>{"Add intent, constraints, and acceptance criteria.",
                                                     "Specify must/avoid/include rules to reduce ambiguous output.",
                                                     "Specify output style (JSON, bullets, sections, table).",
                                                     "Add \"done when\" or verification criteria."}));
  EXPECT_EQ(r.issues[0].severity, PromptResponseIssueSeverity::high);
  EXPECT_EQ(r.characterCount, 6);
  EXPECT_EQ(r.wordCount, 2);
  EXPECT_EQ(r.readingSeconds, 1);
}

TEST(AnalyzeRequest, EmptyRequest) {
  // Whitespace alone counts as empty. The result is a single issue with a fixed score of 20,
  // without the missing-constraints or missing-format findings that a short prompt such as "fix
  // it" collects.
  auto r = Analyzer::analyzeRequest("  \n\t \r\n ");
  EXPECT_EQ(r.score, 20);
  EXPECT_EQ(r.tier(), "F");
  EXPECT_EQ(r.summary, "Request is empty.");
  ASSERT_EQ(r.issues.size(), 1u);
  EXPECT_EQ(r.issues[0].id, "empty-request");
  EXPECT_EQ(r.issues[0].severity, PromptResponseIssueSeverity::high);
  EXPECT_EQ(r.suggestions, std::vector<std::string>{"Provide a concrete goal, constraints, and expected output format."});
  EXPECT_EQ(r.characterCount + r.wordCount + r.readingSeconds, 0);
}

TEST(AnalyzeRequest, NormalizationAndLengthThresholds) {
  // Normalizing trims the ends, lowers the case and folds each run of whitespace into one space.
  // Line breaks and the U+2028 separator count as whitespace too.
  EXPECT_EQ(Analyzer::normalized("  A   b\n\tC\u2028d "), "a b c d");
  auto ab = Analyzer::analyzeRequest("a   b");
  // The count is taken after runs of spaces are folded: five typed characters become "a b", which
  // has 3.
  EXPECT_EQ(ab.characterCount, 3);
  EXPECT_EQ(ab.wordCount, 2);
  EXPECT_TRUE(hasIssue(Analyzer::analyzeRequest(std::string(39, 'x')), "thin-context"));
  // Both limits are exact: 40 characters are enough context where 39 are not, and 3500 are still
  // acceptable where 3501 are too long.
  EXPECT_FALSE(hasIssue(Analyzer::analyzeRequest(std::string(40, 'x')), "thin-context"));
  EXPECT_FALSE(hasIssue(Analyzer::analyzeRequest(std::string(3500, 'x')), "prompt-length"));
  EXPECT_TRUE(hasIssue(Analyzer::analyzeRequest(std::string(3501, 'x')), "prompt-length"));
  // Characters, not bytes: 40 accented letters pass.
  std::string accented;
  for (int i = 0; i < 40; ++i) accented += "e\u0301";
  EXPECT_FALSE(hasIssue(Analyzer::analyzeRequest(accented), "thin-context"));
}

TEST(AnalyzeRequest, TokenEdgeCases) {
  EXPECT_TRUE(hasIssue(Analyzer::analyzeRequest("tell me why"), "unclear-goal"));
  EXPECT_FALSE(hasIssue(Analyzer::analyzeRequest("why is the sky blue"), "unclear-goal"));
  auto latest = Analyzer::analyzeRequest("the latest news");
  // No separate verification word appears in this prompt, just the letters "test" inside "latest",
  // and still the acceptance issue is not raised.
  EXPECT_FALSE(hasIssue(latest, "missing-acceptance"));
  EXPECT_TRUE(hasIssue(latest, "research-no-citations"));
  EXPECT_TRUE(hasIssue(Analyzer::analyzeRequest("Give the sources for X"), "research-no-citations"));
  // The colon makes the difference: "sources:" counts as asking for citations, whereas the bare
  // word "sources" in the previous prompt does not.
  EXPECT_FALSE(hasIssue(Analyzer::analyzeRequest("Give the sources: for X"), "research-no-citations"));
}

TEST(AnalyzeRequest, DuplicateLinesWorkedExample) {
  auto r = Analyzer::analyzeRequest("Be concise.\nDo X.\nbe   CONCISE.");
  const auto* dup = issue(r, "duplicate-lines");
  ASSERT_NE(dup, nullptr);
  ASSERT_EQ(dup->evidence.size(), 1u);
  EXPECT_EQ(dup->evidence[0], (PromptResponseEvidenceRange{0, 31, 1, 3, "be   CONCISE."}));
}

TEST(AnalyzeRequest, DuplicateLinesRanges) {
  // Blank lines repeat here but are not reported as duplicates.
  EXPECT_TRUE(Analyzer::duplicateLineEvidence("a\n\n\nb\n\n", 4).empty());
  auto five = Analyzer::duplicateLineEvidence("same\nsame\nsame\nsame\nsame", 10);
  ASSERT_EQ(five.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(five[i].startUTF16, 0);
    EXPECT_EQ(five[i].lineStart, 1);
    EXPECT_EQ(five[i].lineEnd, static_cast<std::int64_t>(i) + 2);
  }
  EXPECT_EQ(Analyzer::duplicateLineEvidence("same\nsame\nsame\nsame\nsame", 4).size(), 4u);
  // CR LF terminators count two units; no range includes them.
  auto crlf = Analyzer::duplicateLineEvidence("ab\r\nxy\r\nab\r\n", 4);
  ASSERT_EQ(crlf.size(), 1u);
  EXPECT_EQ(crlf[0].startUTF16, 0);
  // The lines start at 0, 4 and 8, since each CR LF adds two units. The last "ab" ends at 10,
  // before its own terminator.
  EXPECT_EQ(crlf[0].endUTF16, 10);
}

TEST(AnalyzeRequest, LineRecordsFollowThePlatformTerminators) {
  // CR LF is one terminator, not two, so "b" starts at 3. After that CR, U+0085 and U+2028 each
  // take one unit, putting the next lines at 5, 7 and 9.
  auto lines = Analyzer::lineRecords("a\r\nb\rc\u0085d\u2028\xF0\x9F\x98\x80\u2029\n");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1].utf16Location, 3);
  EXPECT_EQ(lines[2].utf16Location, 5);
  EXPECT_EQ(lines[3].utf16Location, 7);
  EXPECT_EQ(lines[4].utf16Location, 9);
  EXPECT_EQ(lines[4].utf16Length, 2);  // an astral character
  // The final newline directly after U+2029 closes an empty sixth line, but does not open a
  // seventh. A terminator at the end of the text never adds a line, as "x\n" shows below.
  EXPECT_EQ(lines[5].text, "");
  EXPECT_TRUE(Analyzer::lineRecords("").empty());
  EXPECT_EQ(Analyzer::lineRecords("x\n").size(), 1u);
}

TEST(AnalyzeRequest, ResearchEvidenceFollowsTokenOrder) {
  auto r = Analyzer::analyzeRequest("Please build a report.\nlatest research on X");
  const auto* research = issue(r, "research-no-citations");
  ASSERT_NE(research, nullptr);
  ASSERT_EQ(research->evidence.size(), 1u);
  // Line 2 starts at 23; "research" sits at offset 7 of it.
  EXPECT_EQ(research->evidence[0].startUTF16, 30);
  EXPECT_EQ(research->evidence[0].endUTF16, 38);
  EXPECT_EQ(research->evidence[0].lineStart, 2);
}

TEST(AnalyzeRequest, FourSuggestionsAtMost) {
  // Fails thin-context, unclear-goal, missing-constraints, missing-format, missing-acceptance and
  // research-no-citations.
  auto r = Analyzer::analyzeRequest("evidence");
  EXPECT_EQ(r.issues.size(), 6u);
  EXPECT_EQ(r.score, 76 - 16 - 8 - 7 - 8 - 10);
  ASSERT_EQ(r.suggestions.size(), 4u);
  // In the "fix it" example this text is third. Here the unclear-goal advice also gets a place, so
  // format takes the fourth and last one, and the advice for acceptance and citations is dropped
  // although both issues stay in the report.
  EXPECT_EQ(r.suggestions[3], "Specify output style (JSON, bullets, sections, table).");
}

TEST(AnalyzeRequest, SnippetIsCutAt180Characters) {
  const std::string line(200, 'q');
  auto e = Analyzer::evidenceRecord(Analyzer::lineRecords(line)[0], std::nullopt);
  EXPECT_EQ(e.snippet, std::string(180, 'q') + "\u2026");
  // Shortening affects the snippet alone. The range still covers all 200 units of the line.
  EXPECT_EQ(e.endUTF16, 200);
  // The highlight asks for 190 + 50 = 240, which lies past the end of the line, so the end is
  // clamped to 200.
  auto clamped = Analyzer::evidenceRecord(Analyzer::lineRecords(line)[0], Analyzer::Highlight{190, 50});
  EXPECT_EQ(clamped.startUTF16, 190);
  EXPECT_EQ(clamped.endUTF16, 200);
}

TEST(AnalyzeResponse, EmptyResponse) {
  // The research prompt would normally call for citations, but an empty response yields just the
  // one issue.
  auto r = Analyzer::analyzeResponse(" \n ", "research");
  EXPECT_EQ(r.score, 10);
  EXPECT_EQ(r.tier(), "F");
  EXPECT_EQ(r.summary, "Response is empty.");
  ASSERT_EQ(r.issues.size(), 1u);
  EXPECT_EQ(r.issues[0].id, "empty-response");
  EXPECT_EQ(r.suggestions.size(), 1u);
  EXPECT_EQ(r.characterCount, 0);
}

TEST(AnalyzeResponse, StructureAndLength) {
  EXPECT_EQ(Analyzer::analyzeResponse(std::string(280, 'a')).score, 100);
  auto longer = Analyzer::analyzeResponse(std::string(281, 'a'));
  // One character past 280 makes structure a requirement, and its absence costs nine points
  // against the previous score.
  EXPECT_EQ(longer.score, 91);
  EXPECT_EQ(ids(longer), std::vector<std::string>{"unstructured-long-response"});
  for (std::string marker : {"\n- x", "\n1. x", "\n2. x", "\n### x", "\n**x", "\n\u2022 x"}) {
    auto r = Analyzer::analyzeResponse(std::string(300, 'a') + marker);
    EXPECT_EQ(r.score, 100) << marker;
    EXPECT_EQ(r.strengths.front(), "Response uses readable structure.");
  }
  // List markers are recognised after a newline, so one at the very start of the response does not
  // count as structure. Of the numbered markers, "1." and "2." are recognised but "3." alone is
  // not.
  EXPECT_TRUE(hasIssue(Analyzer::analyzeResponse("- first" + std::string(300, 'a')), "unstructured-long-response"));
  EXPECT_TRUE(hasIssue(Analyzer::analyzeResponse(std::string(300, 'a') + "\n3. x"), "unstructured-long-response"));
  EXPECT_TRUE(hasIssue(Analyzer::analyzeResponse(std::string(29, 'a')), "thin-response"));
  EXPECT_FALSE(hasIssue(Analyzer::analyzeResponse(std::string(30, 'a')), "thin-response"));
}

TEST(AnalyzeResponse, Hedging) {
  // Repeating one hedge is not enough to raise the issue, however often it occurs. The next
  // response mixes different ones.
  EXPECT_FALSE(hasIssue(Analyzer::analyzeResponse("maybe maybe maybe, all of this is fine and well"), "hedging-language"));
  auto r = Analyzer::analyzeResponse("Maybe it works.\nI think so.\nnothing here\nmight\npossibly\nlikely");
  const auto* h = issue(r, "hedging-language");
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->evidence.size(), 4u);
  EXPECT_EQ(h->evidence[0].startUTF16, 0);
  EXPECT_EQ(h->evidence[0].endUTF16, 5);
  EXPECT_EQ(h->evidence[1].lineStart, 2);
  EXPECT_EQ(h->evidence[2].lineStart, 4);
}

TEST(AnalyzeResponse, Citations) {
  // Without a research prompt, a response that cites nothing is not faulted. Passing one as the
  // second argument, as below, is what makes citations necessary.
  auto plain = Analyzer::analyzeResponse("The sky is blue because of scattering of light.");
  EXPECT_FALSE(hasIssue(plain, "missing-citations"));
  auto linked = Analyzer::analyzeResponse("See https://example.org for the scattering of light.");
  EXPECT_NE(std::find(linked.strengths.begin(), linked.strengths.end(), "Response includes source/citation signals."),
            linked.strengths.end());
  auto research = Analyzer::analyzeResponse("First line of text here.\nIn 2023 it grew 15%.\nOn 12 May too.\n44",
                                            "What is the latest on X?");
  const auto* m = issue(research, "missing-citations");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->evidence.size(), 2u);
  EXPECT_EQ(m->evidence[0].lineStart, 2);
  EXPECT_EQ(m->evidence[1].lineStart, 3);
  auto noNumbers = Analyzer::analyzeResponse("\n\n  Just words over here in a line.\nmore", "research please");
  const auto* whole = issue(noNumbers, "missing-citations");
  ASSERT_NE(whole, nullptr);
  ASSERT_EQ(whole->evidence.size(), 1u);
  EXPECT_EQ(whole->evidence[0].lineStart, 3);
  // With no figures to point at, the evidence falls back to the first line that is not blank. Its
  // range begins at the line start, after the two newlines, while the snippet drops the two
  // leading spaces.
  EXPECT_EQ(whole->evidence[0].startUTF16, 2);
  EXPECT_EQ(whole->evidence[0].snippet, "Just words over here in a line.");
}

TEST(AnalyzeResponse, NumericAndDateClaims) {
  // The word "may" is taken as a month here, even as a verb, but "maybe" is not.
  EXPECT_TRUE(hasIssue(Analyzer::analyzeResponse("Yes, you may need to restart it first."), "numeric-no-proof"));
  EXPECT_FALSE(hasIssue(Analyzer::analyzeResponse("Yes, maybe you need to restart it first."), "numeric-no-proof"));
  auto big = Analyzer::analyzeResponse("The answer is 12345 of them, that is all.");
  const auto* n = issue(big, "numeric-no-proof");
  ASSERT_NE(n, nullptr);
  // An issue can arrive without evidence: the five-digit number raises it, yet no range is
  // produced. Code that reads the evidence must not assume a first element.
  EXPECT_TRUE(n->evidence.empty());
  auto months = Analyzer::numericClaimEvidence("maybe later\nno", 3);
  ASSERT_EQ(months.size(), 1u);
  EXPECT_EQ(months[0].startUTF16, 0);
  // The range finder is looser than the issue check above: it matches "may" inside "maybe" and
  // covers just those three letters.
  EXPECT_EQ(months[0].endUTF16, 3);
  auto decimals = Analyzer::numericClaimEvidence("Up 12.5% today", 3);
  ASSERT_EQ(decimals.size(), 1u);
  EXPECT_EQ(decimals[0].startUTF16, 3);
  // The decimal number is kept whole, from 3 to 7, and the percent sign stays outside the range.
  EXPECT_EQ(decimals[0].endUTF16, 7);
}

TEST(AnalyzeResponse, CompletionSignalIsASubstring) {
  // "abandoned" contains "done", which is enough for the completion strength.
  auto r = Analyzer::analyzeResponse("The project was abandoned in the end, sadly.");
  EXPECT_EQ(r.strengths.back(), "Response includes explicit completion signal.");
}

TEST(AnalyzeResponse, WorstCaseScores46) {
  // These 17 characters trigger four issues at once: two different hedges, no source for a
  // research prompt, a bare number and fewer than 30 characters. The unstructured-long issue
  // cannot join them, as it needs more than 280.
  auto r = Analyzer::analyzeResponse("maybe 42, i think", "latest research");
  EXPECT_EQ(ids(r), (std::vector<std::string>{"hedging-language", "missing-citations", "numeric-no-proof",
                                              "thin-response"}));
  EXPECT_EQ(r.score, 46);
  EXPECT_EQ(r.tier(), "F");
  EXPECT_EQ(r.summary, "Response has quality risks that affect trust.");
  EXPECT_EQ(r.suggestions.size(), 4u);
}

TEST(AnalyzeResponse, LargePromptIsHandled) {
  // The repeated line takes 59 bytes, so the loop stops after 1736 copies, just over 100 KiB.
  std::string big;
  while (big.size() < 100 * 1024) big += "Line with the latest research, 2024 numbers and maybe more\n";
  auto request = Analyzer::analyzeRequest(big);
  EXPECT_TRUE(hasIssue(request, "duplicate-lines"));
  auto response = Analyzer::analyzeResponse(big, big);
  EXPECT_TRUE(hasIssue(response, "missing-citations"));
}

// A trace in the current message attributes is scored on its decoded texts, not on the JSON.
TEST(AnalyzeRequest, TraceMessagesAreScoredAsDecodedTexts) {
  auto t = testing::trace({testing::span({.id = 1, .name = "chat", .attributes = test::genai::messageAttributes()})});
  const auto content = InsightsTraceAnalysis::inferenceContentSummary(t);
  // Both bodies are optional and are dereferenced below, so the test has to stop here if either is
  // absent.
  ASSERT_TRUE(content.requestBody && content.responseBody);
  const auto request = Analyzer::analyzeRequest(*content.requestBody);
  const auto response = Analyzer::analyzeResponse(*content.responseBody, *content.requestBody);
  EXPECT_FALSE(hasIssue(request, "empty-request"));
  EXPECT_FALSE(hasIssue(response, "empty-response"));
  // Equal word counts show that no JSON keys or role names slipped into the scored text.
  EXPECT_EQ(request.wordCount, Analyzer::wordCount(test::genai::kUserText));
  EXPECT_EQ(response.wordCount, Analyzer::wordCount(test::genai::kOutputText));
}

}  // namespace
}  // namespace skorvel
