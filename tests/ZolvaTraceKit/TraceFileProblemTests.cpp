/*
 * Writes small trace files to a scratch folder, loads them through the locator, reader and
 * decoder, and compares the sentence a user would be shown for a file that did not load. The main
 * test runs a table of broken contents through one helper, which reduces a load to a single
 * string. The remaining tests call the message builders and the check for truncated JSON directly,
 * or load one folder of mixed names. Expected sentences are compared whole, so a change of wording
 * in the library has to be matched here.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TraceTestSupport.h"
#include "ZolvaTraceKit/TraceFileDiagnosis.h"
#include "ZolvaTraceKit/TraceLoader.h"

using namespace zolva::tracekit;
using namespace zolva::tracekit::testing;
namespace fs = std::filesystem;

namespace {

// Ends up inside the curl command of the expected messages, where it is spelled out in full, so a
// new address must be changed there too.
constexpr std::string_view kReceiver = "http://localhost:4318/v1/traces";

// The comma is part of the file format: a file is a series of JSON values, each followed by one.
// The result of the encoder is dereferenced unchecked, so the spans passed in must be encodable.
std::string run(const std::vector<TelemetrySpan>& spans) { return *encodeTelemetrySpans(spans) + ","; }

// Loads when it is alone in a run; listed twice in one run it yields the repeated span id reported
// for trace 1.
const TelemetrySpan A = makeSpan(1, 1, 0, 3, std::nullopt, "A");

// The reason the loader gives for the one file of a folder: a failure's or a skipped file's.
std::string reasonFor(const std::string& name, std::string_view content, std::int64_t cap = 1'048'576 * 50) {
  ScratchFolder folder;
  const fs::path file = folder.write(name, content);
  auto result = TraceLoader{TraceFileLocator{folder.path()}, TraceFileReader{cap}, TraceDecoder{}}.loadTracesWithFailures();
  // A folder that cannot be listed gets its own marker, so it can't be mistaken for a file that
  // loaded.
  if (!result) return "<listing failed>";
  std::string out;
  for (const auto& f : result->failures) out += f.problem.text(file, kReceiver);
  // A skipped file's reason is set off by " | " if a failure came first, so a file reported both
  // ways would show up as a mismatch.
  for (const auto& s : result->skipped) out += (out.empty() ? "" : " | ") + s.problem.text(s.file, kReceiver);
  return out.empty() ? "<loaded>" : out;
}

}  // namespace

TEST(TraceFileProblem, EveryFileNotLoadedHasAReasonInAUsersWords) {
  const std::string otlp =
      R"({"resourceSpans":[{"scopeSpans":[{"spans":[{"traceId":"5b8efff798038103d269b633813fc60c","spanId":"eee19b7ec3c1b174"}]}]}]})";
  const std::string good = run({A});
  std::string badId = good;
  // Skips the 7 characters of the key and its colon, then swaps a single digit for a quoted text.
  // This needs a one-digit value: leftover digits after the text would make the file invalid JSON
  // instead of a bad field.
  badId.replace(badId.find("\"idHi\":") + 7, 1, "\"x\"");
  std::string badKind = good;
  // Replaces exactly 8 characters, so the encoded kind must be 8 letters long, like "internal",
  // for its closing quote to survive.
  badKind.replace(badKind.find("\"kind\":\"") + 8, 8, "sideways");
  const struct {
    const char* name;
    std::string file;
    std::string content;
    // The expected text, or "<loaded>". A cut-off offset equals the content's length: 40 for the
    // first 40 bytes, and the good run's size plus 12 when the 12 characters of an unfinished
    // record follow it. The export under another name is rejected for its name, although its
    // content would earn the curl advice. The binary content passes its length, 11, because it
    // holds zero bytes that would otherwise end the string early.
    std::string reason;
  } cases[] = {
      {"trace file", "1700000000000", good, "<loaded>"},
      {"empty runs", "1700000000000", "[],null,", "<loaded>"},
      {"other name", "export.json", otlp, "not a trace file name (trace files are named by the time they were written)"},
      {"empty", "1700000000000", "", "empty file"},
      {"blanks", "1700000000000", " \n\t\r\n", "empty file"},
      {"not JSON", "1700000000000", "hello world", "not JSON"},
      {"binary", "1700000000000", std::string("\x89PNG\r\n\x1a\n[\0\0", 11), "not JSON"},
      {"cut off", "1700000000000", good.substr(0, 40), "cut off at byte 40"},
      {"cut off in a string", "1700000000000", good + "[{\"name\":\"ab", "cut off at byte " + std::to_string(good.size() + 12)},
      {"OTLP/JSON export", "1700000000000", otlp,
       "valid JSON but not span records: an OTLP/JSON export? Send it to the receiver: curl -H 'Content-Type: "
       "application/json' --data-binary @'<file>' http://localhost:4318/v1/traces"},
      {"export with a comma", "1700000000000", otlp + ",", "valid JSON but not span records: an OTLP/JSON export? "
       "Send it to the receiver: curl -H 'Content-Type: application/json' --data-binary @'<file>' "
       "http://localhost:4318/v1/traces"},
      {"no comma after the run", "1700000000000", good.substr(0, good.size() - 1),
       "span records, but without the comma that ends each run"},
      {"bad field", "1700000000000", badId,
       "[0][0].traceId.idHi: expected a whole number from 0 to 18446744073709551615, got text"},
      {"bad kind", "1700000000000", badKind,
       "[0][0].kind: \"sideways\" is not a span kind (internal, server, client, producer or consumer)"},
      {"missing field", "1700000000000", "[{}],", "[0][0].traceId: missing"},
      {"too large", "1700000000000", good, "larger than 100 bytes"},
      {"duplicate span ids", "1700000000000", run({A, A}),
       "trace 00000000000000000000000000000001: a span id appears twice"},
  };
  for (const auto& c : cases) {
    // Comparing through string_view matches the text; two plain char pointers would be compared by
    // address. Only this case gets the 100-byte cap, which the otherwise good run exceeds.
    const std::int64_t cap = std::string_view(c.name) == "too large" ? 100 : 50 * 1'048'576;
    std::string reason = reasonFor(c.file, c.content, cap);
    // The curl line names the file by its path, which differs per run.
    if (auto at = reason.find("@'"); at != std::string::npos) {
      reason.replace(at + 2, reason.find('\'', at + 2) - (at + 2), "<file>");
    }
    EXPECT_EQ(reason, c.reason) << c.name;
  }
}

// A cap of whole megabytes is worded in MB, while the 100-byte cap in the table above is worded in
// bytes.
TEST(TraceFileProblem, TheCapIsSaidInMegabytes) {
  EXPECT_EQ(TraceFileProblem::of(TraceFileProblem::Kind::tooLarge, TraceFileReader::kApplicationMaxFileSizeBytes)
                .text("f", kReceiver),
            "larger than 50 MB");
}

// A single quote can't be escaped inside single quotes, so the path closes the quote, adds \' and
// opens it again. The $(here) stays inside quotes, where the shell does not run it.
TEST(TraceFileProblem, TheCurlLineQuotesThePathForTheShell) {
  EXPECT_EQ(curlCommandSending("/tmp/it's $(here).json", kReceiver),
            "curl -H 'Content-Type: application/json' --data-binary @'/tmp/it'\\''s $(here).json' "
            "http://localhost:4318/v1/traces");
}

TEST(TraceLoader, FilesUnderOtherNamesAreListedAndFoldersAndHiddenFilesAreNot) {
  ScratchFolder folder;
  folder.write("1700000000000", run({A}));
  // The content would parse; the name alone gets it skipped.
  folder.write("trace.json", "[]");
  folder.write("export.json", "{}");
  folder.write(".hidden", "x");
  fs::create_directory(folder.path() / "sub");
  auto result = TraceLoader{TraceFileLocator{folder.path()}, TraceFileReader{}, TraceDecoder{}}.loadTracesWithFailures();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->traces.size(), 1u);
  EXPECT_TRUE(result->failures.empty());
  ASSERT_EQ(result->skipped.size(), 2u);
  // Skipped files come in name order, here the reverse of the order they were written in.
  EXPECT_EQ(result->skipped[0].file.filename(), "export.json");
  EXPECT_EQ(result->skipped[1].file.filename(), "trace.json");
  // Counts only files with a trace name, so the two skipped ones are left out.
  EXPECT_EQ(result->totalFileCount, 1);
}

// True means more text could still complete the JSON. An escaped quote does not close a string, so
// ["a\"], is still open, and a trailing tru may yet become true. In [nul] the bracket arrives
// before the word is complete, which makes it wrong. Complete values followed by commas, and empty
// text, are not open.
TEST(TraceFileProblem, JsonThatStopsEarlyIsToldFromJsonThatIsWrong) {
  const struct {
    std::string_view text;
    bool endsOpen;
  } cases[] = {
      {R"({"resourceSpans":[)", true}, {R"([{"a":1},)", true},  {R"([{"name":"ab)", true}, {R"([{"a":tru)", true},
      {R"([[{"a":1}],[{"b":)", true},  {R"({"a")", true},       {R"({"a":1)", true},      {R"(["a\"],)", true},
      {"{not json", false},            {"hello", false},        {"[1 2]", false},         {R"({"a":1}})", false},
      {"[1],[2],", false},             {R"({"a":1})", false},   {"", false},              {"[nul]", false},
  };
  for (const auto& c : cases) EXPECT_EQ(jsonEndsOpen(c.text), c.endsOpen) << c.text;
}
