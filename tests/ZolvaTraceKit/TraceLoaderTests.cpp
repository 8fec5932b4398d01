#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "TraceTestSupport.h"
#include "ZolvaTraceKit/TraceLoader.h"

using namespace zolva::tracekit;
using namespace zolva::tracekit::testing;
namespace fs = std::filesystem;

namespace {

const TelemetrySpan A = makeSpan(1, 1, 0, 3, std::nullopt, "A");
const TelemetrySpan B = makeSpan(1, 2, 1, 2, 1, "B");
const TelemetrySpan C = makeSpan(2, 3, 5, 6, std::nullopt, "C");

std::string json(const std::vector<TelemetrySpan>& spans) { return *encodeTelemetrySpans(spans); }

std::vector<std::string> spanNames(const std::vector<TelemetrySpan>& spans) {
  std::vector<std::string> out;
  for (const auto& s : spans) out.push_back(s.name);
  return out;
}

TraceLoader loaderFor(const fs::path& folder, std::int64_t cap = TraceFileReader::kApplicationMaxFileSizeBytes) {
  return TraceLoader{TraceFileLocator{folder}, TraceFileReader{cap}, TraceDecoder{}};
}

}  // namespace

struct RunCase {
  const char* label;
  std::string content;
  std::optional<std::vector<std::string>> names;  // nullopt: decoding fails
};

class TraceFileGrammar : public ::testing::TestWithParam<RunCase> {};

TEST_P(TraceFileGrammar, LoadsTheSameFromAFile) {
  // The loader reads files straight into its parse buffer; it must agree with decodeSpans.
  const auto& c = GetParam();
  ScratchFolder folder;
  folder.write("1", c.content);
  auto result = loaderFor(folder.path()).loadTracesWithFailures();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->loadedFileCount, 1);
  if (!c.names) {
    ASSERT_EQ(result->failures.size(), 1u) << c.label;
    EXPECT_TRUE(std::holds_alternative<TraceDecodingError>(result->failures[0].error)) << c.label;
    auto direct = TraceDecoder{}.decodeSpans(c.content);
    ASSERT_FALSE(direct);
    EXPECT_EQ(result->failures[0].error, TraceLoadError(direct.error()));
    return;
  }
  EXPECT_TRUE(result->failures.empty()) << c.label;
  std::vector<std::string> names;
  for (const auto& trace : result->traces) {
    for (const auto& span : trace.spans()) names.push_back(span.name);
  }
  EXPECT_EQ(names, *c.names) << c.label;
}

TEST_P(TraceFileGrammar, Decodes) {
  const auto& c = GetParam();
  auto decoded = TraceDecoder{}.decodeSpans(c.content);
  if (!c.names) {
    EXPECT_FALSE(decoded) << c.label;
    if (!decoded) {
      EXPECT_EQ(decoded.error().description().rfind("Trace decoding failed: ", 0), 0u);
    }
    return;
  }
  ASSERT_TRUE(decoded) << c.label << ": " << decoded.error().description();
  EXPECT_EQ(spanNames(*decoded), *c.names) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TraceFileGrammar,
    ::testing::Values(
        RunCase{"two runs", json({A, B}) + ",\n" + json({C}) + ",", std::vector<std::string>{"A", "B", "C"}},
        RunCase{"blanks around runs", " \t\r\n" + json({A}) + " \n , " + json({C}) + "\n,\n",
                std::vector<std::string>{"A", "C"}},
        RunCase{"no final comma", json({A, B}) + "," + json({C}), std::nullopt},
        RunCase{"doubled comma", json({A}) + ",,", std::nullopt},
        RunCase{"null element in a run", "[" + *encodeTelemetrySpan(A) + ",null],", std::nullopt},
        RunCase{"null run", "null," + json({A}) + ",", std::vector<std::string>{"A"}},
        RunCase{"empty run", "[],", std::vector<std::string>{}},
        RunCase{"empty file", "", std::vector<std::string>{}},
        RunCase{"blanks only", " \n\r\t ", std::vector<std::string>{}},
        RunCase{"a run that is not an array", "{},", std::nullopt},
        RunCase{"closing the wrapper early", "[]],[", std::nullopt},
        RunCase{"one bad record spoils the file", json({A}) + ",[{\"name\":1}],", std::nullopt},
        RunCase{"invalid UTF-8", "[\"\xff\"],", std::nullopt}));

TEST(TraceDecoderErrors, ContextNamesTheFailingPath) {
  auto decoded = TraceDecoder{}.decodeSpans(json({A}) + "," + replaced(json({B, C}), "\"kind\":\"internal\"", "\"kind\":\"INTERNAL\"") + ",");
  ASSERT_FALSE(decoded);
  EXPECT_NE(decoded.error().context.find("[1][0].kind"), std::string::npos) << decoded.error().context;
}

TEST(TraceLoading, FolderWithTwoTraceIdsJsonFileAndPlusName) {
  ScratchFolder folder;
  folder.write("1700000000000", json({A, C, B}) + ",");
  folder.write("1700000000000.json", json({A}) + ",");
  folder.write("+5", json({A, C}) + ",");
  auto result = loaderFor(folder.path()).loadTracesWithFailures();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->totalFileCount, 2);
  EXPECT_EQ(result->loadedFileCount, 2);
  ASSERT_EQ(result->traces.size(), 2u);
  std::vector<std::string> ids;
  for (const auto& t : result->traces) ids.push_back(t.id());
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"1700000000000-00000000000000000000000000000001",
                                           "1700000000000-00000000000000000000000000000002"}));
  const Trace& first = result->traces[0].traceID().idLo == 1 ? result->traces[0] : result->traces[1];
  EXPECT_EQ(first.spanCount(), 2u);
  EXPECT_EQ(first.spans()[0].name, "A");
  EXPECT_EQ(first.spans()[1].name, "B");
  EXPECT_EQ(first.fileTimestamp(), 1700000000.0);
  EXPECT_EQ(first.displayName(), "A");
  // "+5" sorts first (5 ms) and each of its two trace ids fails.
  ASSERT_EQ(result->failures.size(), 2u);
  for (const auto& failure : result->failures) {
    EXPECT_EQ(failure.file, folder.path() / "+5");
    EXPECT_EQ(failure.error, TraceLoadError(TraceModelError::invalidFileName));
    EXPECT_EQ(description(failure.error), "invalidFileName");
  }
}

TEST(TraceLoading, BadTraceIdDoesNotSpoilTheOthers) {
  ScratchFolder folder;
  folder.write("10", json({A, makeSpan(1, 1, 0, 1, std::nullopt, "A again"), C}) + ",");
  auto result = loaderFor(folder.path()).loadTracesWithFailures();
  ASSERT_TRUE(result);
  ASSERT_EQ(result->traces.size(), 1u);
  EXPECT_EQ(result->traces[0].id(), "10-00000000000000000000000000000002");
  ASSERT_EQ(result->failures.size(), 1u);
  EXPECT_EQ(result->failures[0].error, TraceLoadError(TraceModelError::duplicateSpanIds));
}

TEST(TraceLoading, EmptyFilesCountButGiveNothing) {
  ScratchFolder folder;
  folder.write("1", "");
  folder.write("2", " \n");
  folder.write("3", "[],");
  folder.write("4", "null,");
  auto result = loaderFor(folder.path()).loadTracesWithFailures();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->loadedFileCount, 4);
  EXPECT_TRUE(result->traces.empty());
  EXPECT_TRUE(result->failures.empty());
}

TEST(TraceLoading, MaxFilesTakesTheNewest) {
  ScratchFolder folder;
  for (int i = 1; i <= 5; ++i) {
    folder.write(std::to_string(i * 10), json({makeSpan(static_cast<std::uint64_t>(i), 1, 0, 1)}) + ",");
  }
  auto loader = loaderFor(folder.path());
  for (std::int64_t none : {0, -3}) {
    auto result = loader.loadTracesWithFailures(none);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->traces.empty());
    EXPECT_TRUE(result->failures.empty());
    EXPECT_EQ(result->loadedFileCount, 0);
    EXPECT_EQ(result->totalFileCount, 5);
  }
  auto two = loader.loadTracesWithFailures(2);
  ASSERT_TRUE(two);
  ASSERT_EQ(two->traces.size(), 2u);
  EXPECT_EQ(two->traces[0].id(), "40-00000000000000000000000000000004");
  EXPECT_EQ(two->traces[1].id(), "50-00000000000000000000000000000005");
  EXPECT_EQ(two->loadedFileCount, 2);
  auto many = loader.loadTracesWithFailures(50);
  ASSERT_TRUE(many);
  EXPECT_EQ(many->traces.size(), 5u);
  auto all = loader.loadTraces();
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 5u);
  EXPECT_EQ(all->front().id(), "10-00000000000000000000000000000001");
}

TEST(TraceLoading, ReadAndDecodeFailuresAreRecordedAndTheLoadGoesOn) {
  ScratchFolder folder;
  folder.write("1", std::string(2000, ' '));
  folder.write("2", "[{\"name\":\"x\"}],");
  folder.write("3", json({A}) + ",");
  auto result = loaderFor(folder.path(), 1000).loadTracesWithFailures();
  ASSERT_TRUE(result);
  ASSERT_EQ(result->failures.size(), 2u);
  EXPECT_EQ(result->failures[0].error, TraceLoadError(TraceFileError::fileTooLarge(folder.path() / "1", 2000, 1000)));
  ASSERT_TRUE(std::holds_alternative<TraceDecodingError>(result->failures[1].error));
  EXPECT_EQ(result->failures[1].file, folder.path() / "2");
  EXPECT_NE(description(result->failures[1].error).find("Trace decoding failed: keyNotFound at [0][0].traceId"),
            std::string::npos)
      << description(result->failures[1].error);
  ASSERT_EQ(result->traces.size(), 1u);
  EXPECT_EQ(result->traces[0].id(), "3-00000000000000000000000000000001");
}

// Enough files to be decoded on several threads: traces and failures still come in file order,
// a file's traces in order of first appearance.
TEST(TraceLoading, ManyFilesKeepTheirOrderWhateverThreadReadsThem) {
  ScratchFolder folder;
  std::vector<std::string> expectedTraces;
  std::vector<fs::path> expectedFailures;
  for (int f = 10; f < 34; ++f) {
    const std::string name = std::to_string(f);
    if (f % 5 == 0) {
      folder.write(name, "[{\"name\":\"x\"}],");
      expectedFailures.push_back(folder.path() / name);
    } else if (f % 7 == 0) {
      folder.write(name, json({C, A}) + ",");
      expectedTraces.push_back(name + "-00000000000000000000000000000002");
      expectedTraces.push_back(name + "-00000000000000000000000000000001");
    } else {
      folder.write(name, json({A, B}) + ",");
      expectedTraces.push_back(name + "-00000000000000000000000000000001");
    }
  }
  auto result = loaderFor(folder.path()).loadTracesWithFailures();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->loadedFileCount, 24);
  std::vector<std::string> traces;
  for (const auto& trace : result->traces) traces.push_back(trace.id());
  EXPECT_EQ(traces, expectedTraces);
  std::vector<fs::path> failures;
  for (const auto& failure : result->failures) failures.push_back(failure.file);
  EXPECT_EQ(failures, expectedFailures);
  EXPECT_EQ(spanNames(result->traces.front().spanVector()), (std::vector<std::string>{"A", "B"}));
}

// Large files take their room in the decode threads' scratch budget beside the files around them,
// good and bad, which still load as before.
TEST(TraceLoading, LargeFilesTakeTurnsAndTheLoadGoesOn) {
  ScratchFolder folder;
  std::vector<TelemetrySpan> large;
  for (std::uint64_t i = 0; i < 17; ++i)
    large.push_back(makeSpan(1, 10 + i, 0, 1, std::nullopt, std::string(1u << 20, char('a' + i))));
  folder.write("10", json({A}) + ",");
  folder.write("11", json(large) + ",");
  folder.write("12", "[" + std::string(17u << 20, 'x') + "],");
  folder.write("13", json(large) + ",");
  folder.write("14", json({C}) + ",");
  auto result = loaderFor(folder.path()).loadTracesWithFailures();
  ASSERT_TRUE(result);
  std::vector<std::string> traces;
  for (const auto& trace : result->traces) traces.push_back(trace.id());
  EXPECT_EQ(traces, (std::vector<std::string>{"10-00000000000000000000000000000001", "11-00000000000000000000000000000001",
                                              "13-00000000000000000000000000000001", "14-00000000000000000000000000000002"}));
  ASSERT_EQ(result->failures.size(), 1u);
  EXPECT_EQ(result->failures[0].file, folder.path() / "12");
  // Diagnosed from its bytes before they are let go.
  EXPECT_EQ(result->failures[0].problem.kind, TraceFileProblem::Kind::notJSON);
  for (std::size_t t : {1u, 2u}) {
    const auto spans = result->traces[t].spanVector();
    ASSERT_EQ(spans.size(), 17u);
    EXPECT_EQ(spans.back().name, large.back().name);
  }
}

// The decode threads' file buffers and parsers share one budget: over many large files the most
// they hold at once stays within it, whatever the number of threads, and a file that needs more
// than the whole budget is decoded alone. The traces are those of a load with room to spare. Files
// outside the written form (here one member more a span, which the tree decoder passes over) go
// through the parsers, which grow to several times the file: their room is held before they grow.
TEST(TraceLoading, FileBuffersAndParsersStayWithinTheScratchBudget) {
  std::vector<TelemetrySpan> spans;
  for (std::uint64_t i = 0; i < 1500; ++i) spans.push_back(attributedSpan(1, 10 + i, 4));
  const std::string written = runOf(spans);
  std::string foreign = written;
  const std::string member = R"("hasEnded":)";
  for (std::size_t at = 0; (at = foreign.find(member, at)) != std::string::npos; at += 20) {
    foreign.insert(at, R"("extra":1,)");
  }
  ASSERT_GT(foreign.size(), written.size() + 1500 * 9);

  auto traceIds = [](const TraceLoadResult& result) {
    std::vector<std::pair<std::string, std::size_t>> out;
    for (const auto& trace : result.traces) out.emplace_back(trace.id(), trace.spanVector().size());
    return out;
  };
  struct Case {
    const char* label;
    std::size_t budget;    // in file sizes
    std::size_t mostHeld;  // what the load may hold at once under it, in file sizes
  };
  struct Form {
    const char* label;
    const std::string& content;
    std::vector<Case> cases;
  };
  const std::vector<Form> forms = {
      // About two files' buffers and parsers fit in the first budget; in the second not even one.
      {"written form", written, {{"two files' room", 5, 5}, {"less than one file's room", 1, 3}}},
      // A file's parsers hold up to eight bytes a byte of it; a file alone needs about nine of its sizes.
      {"another form", foreign, {{"two files' room", 20, 20}, {"less than one file's room", 1, 10}}},
  };
  for (const auto& form : forms) {
    ScratchFolder folder;
    for (int f = 10; f < 34; ++f) folder.write(std::to_string(f), form.content);
    auto roomy = loaderFor(folder.path()).loadTracesWithFailures();
    ASSERT_TRUE(roomy) << form.label;
    ASSERT_EQ(roomy->traces.size(), 24u) << form.label;
    EXPECT_TRUE(roomy->failures.empty()) << form.label;
    EXPECT_EQ(roomy->traces.front().spanVector(), spans) << form.label;
    for (const auto& c : form.cases) {
      const std::string label = std::string(form.label) + ", " + c.label;
      TraceLoader loader = loaderFor(folder.path());
      loader.scratchBudgetBytes = c.budget * form.content.size();
      auto result = loader.loadTracesWithFailures();
      ASSERT_TRUE(result) << label;
      EXPECT_TRUE(result->failures.empty()) << label;
      EXPECT_EQ(traceIds(*result), traceIds(*roomy)) << label;
      EXPECT_GT(result->peakScratchBytes, form.content.size()) << label;
      EXPECT_LE(result->peakScratchBytes, c.mostHeld * form.content.size()) << label;
    }
  }
}

TEST(TraceLoading, MissingFolderIsEmptyAndAFileIsAnError) {
  ScratchFolder folder;
  auto missing = loaderFor(folder.path() / "none").loadTracesWithFailures();
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->totalFileCount, 0);
  EXPECT_FALSE(loaderFor(folder.write("file", "")).loadTracesWithFailures());
  EXPECT_FALSE(loaderFor(folder.path() / "file").loadTraces());
}

TEST(TraceLoading, AttributeKeysThatChangeFromSpanToSpanAndFileToFile) {
  // The decoder remembers the keys of the previous span of the same name across spans and files of
  // one load; every kind of change in the key list, within one name and between names that take
  // turns, must still give each span exactly its own attributes.
  using V = TelemetryAttributeValue;
  struct Listed {
    const char* name;
    std::vector<std::string> keys;  // in document order; values count up from 1
  };
  const std::vector<std::vector<Listed>> files = {
      {{"same1", {"a", "b", "c"}}, {"same2", {"a", "b", "c"}}, {"swapped", {"a", "c", "b"}}},
      {{"shorter", {"a", "b"}}, {"longer", {"a", "b", "c", "d"}}},
      {{"repeated", {"b", "a", "b"}}, {"renamed", {"a", "x", "c"}}, {"back", {"a", "b", "c"}}, {"none", {}}},
      {{"step", {"a", "s"}}, {"chat", {"a", "m", "t"}}, {"tool", {"z"}}, {"step", {"a", "s"}},
       {"chat", {"a", "m", "t", "u"}}, {"tool", {"y", "z"}}, {"step", {"b", "s"}}, {"chat", {"a", "m", "t"}}},
  };
  TelemetrySpan marked = makeSpan(1, 1, 0, 1);
  marked.attributes.emplace("marker", V::makeBool(true));
  const std::string markedJson = *encodeTelemetrySpan(marked);
  const std::string markedAttributes = R"("attributes":{"marker":{"bool":{"_0":true}}})";
  const auto at = markedJson.find(markedAttributes);
  ASSERT_NE(at, std::string::npos);

  // Each span under its own listed name, or every span under one name.
  for (const bool oneName : {false, true}) {
    SCOPED_TRACE(oneName ? "one name" : "listed names");
    ScratchFolder folder;
    // By file (the trace's name starts with it) and span id.
    std::map<std::pair<std::string, std::uint64_t>, TelemetryAttributes> expected;
    for (std::size_t f = 0; f < files.size(); ++f) {
      std::string content = "[";
      std::uint64_t spanId = 1;
      for (const auto& listed : files[f]) {
        std::string object = R"("attributes":{)";
        TelemetryAttributes attributes;
        std::int64_t value = 1;
        for (const auto& key : listed.keys) {
          if (value > 1) object += ",";
          object += "\"" + key + R"(":{"int":{"_0":)" + std::to_string(value) + "}}";
          attributes.insert_or_assign(key, V::makeInt(value++));
        }
        object += "}";
        std::string span = markedJson;
        span.replace(at, markedAttributes.size(), object);
        const std::string id = R"("spanId":{"id":1})";
        span.replace(span.find(id), id.size(), R"("spanId":{"id":)" + std::to_string(spanId) + "}");
        const std::string name = R"("name":"span")";
        span.replace(span.find(name), name.size(),
                     std::string(R"("name":")") + (oneName ? "span" : listed.name) + "\"");
        if (content.size() > 1) content += ",";
        content += span;
        expected[{std::to_string(f + 1), spanId++}] = std::move(attributes);
      }
      folder.write(std::to_string(f + 1), content + "],");
    }

    auto result = loaderFor(folder.path()).loadTracesWithFailures();
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->failures.empty());
    std::size_t seen = 0;
    for (const auto& trace : result->traces) {
      const std::string file = trace.id().substr(0, trace.id().find('-'));
      for (const auto& span : trace.spans()) {
        const std::pair<std::string, std::uint64_t> where{file, span.spanId.id};
        ASSERT_TRUE(expected.contains(where)) << file << " " << span.spanId.id;
        EXPECT_EQ(span.attributes, expected[where]) << file << " " << span.name << " " << span.spanId.id;
        ++seen;
      }
    }
    EXPECT_EQ(seen, expected.size());
    EXPECT_EQ((expected[{"3", 1}].find("b")->second), V::makeInt(3));
  }
}
