// Strict decoding of the control plane's flywheel bodies: each required key missing, null or of
// another type fails the whole body with its wire path; optional keys, extra keys and camel-case
// keys decode.
#include "Skorvel/Models/Flywheel/FlywheelWireForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "Platform/Foundation/Date.h"
#include "tests/Skorvel/Flywheel/WireFixtures.h"

namespace skorvel {
namespace {

namespace fw = flywheelwire;
using namespace skorvel::testing;
using Problem = FlywheelDecodingError::Problem;

// Reduces a decode result of any type to its error, so that decoders with different result types
// fit the one signature in Shape::decode. An empty optional means that the body decoded.
template <class T>
std::optional<FlywheelDecodingError> errorOf(const fw::Decoded<T>& decoded) {
  if (decoded) return std::nullopt;
  return decoded.error();
}

// One kind of wire object, with what is needed to test it inside a whole body. The tests change
// its fields, wrap the object with body, run decode, and expect an error at pathPrefix plus the
// key.
struct Shape {
  const char* name;
  Fields fields;
  // Keys that may be absent or null without failing the body; the required-key test skips them.
  std::set<std::string> optionalKeys;
  // The wire path from the root of the body to this object, with its closing dot. It is empty when
  // the object is the body itself.
  std::string pathPrefix;
  // Puts the rendered object into a body that is otherwise valid, so an error can be traced to the
  // object.
  std::function<std::string(const std::string& object)> body;
  std::function<std::optional<FlywheelDecodingError>(const std::string&)> decode;
};

// Builds the table that the shape tests loop over. Nested objects have rows of their own, so
// several rows share a decoder: the run detail decoder, for one, serves case results, case
// comparisons and the detail itself. A new wire object or a new required key is covered once its
// fields are listed here or in the fixtures.
std::vector<Shape> shapes() {
  auto evalSets = [](const std::string& b) { return errorOf(fw::decodeEvalSets(b)); };
  auto provenance = [](const std::string& b) { return errorOf(fw::decodeProvenance(b)); };
  auto runs = [](const std::string& b) { return errorOf(fw::decodeReplayRuns(b)); };
  auto detail = [](const std::string& b) { return errorOf(fw::decodeReplayRunDetail(b)); };
  auto comparison = [](const std::string& b) { return errorOf(fw::decodeComparison(b)); };
  auto remediations = [](const std::string& b) { return errorOf(fw::decodeRemediations(b)); };
  auto release = [](const std::string& b) { return errorOf(fw::decodeReleaseQuality(b)); };
  auto promotion = [](const std::string& b) { return errorOf(fw::decodePromotion(b)); };
  // A valid nested value shared by the provenance and promotion rows.
  const std::string caseProvenance = render(caseProvenanceFields());
  return {
      {"eval set", evalSetFields(), {}, "eval_sets[0].", [](auto& o) { return render({{"eval_sets", list({o})}}); }, evalSets},
      {"provenance", provenanceFields({caseProvenance}), {}, "provenance.",
       [](auto& o) { return render({{"provenance", o}}); }, provenance},
      {"provenance case", caseProvenanceFields(), {}, "provenance.cases[0].",
       [](auto& o) { return render({{"provenance", render(provenanceFields({o}))}}); }, provenance},
      {"run", runFields(), {"started_at", "completed_at"}, "replay_runs[0].",
       [](auto& o) { return render({{"replay_runs", list({o})}}); }, runs},
      {"case result", caseResultFields(), {"overall_score", "completed_at"}, "results[0].",
       [](auto& o) { return runDetailBody({o}, {}); }, detail},
      {"case comparison", comparisonFields(), {"baseline_score", "candidate_score", "score_delta"}, "comparisons[0].",
       [](auto& o) { return runDetailBody({}, {o}); }, detail},
      {"run detail", {{"replay_run", render(runFields())}, {"results", "[]"}, {"comparisons", "[]"}, {"did_regress", "false"}},
       {}, "", [](auto& o) { return o; }, detail},
      {"comparison summary", comparisonSummaryFields(), {}, "comparison.",
       [](auto& o) { return render({{"comparison", o}}); }, comparison},
      {"remediation", remediationFields(), {"linked_comparison_ids"}, "remediations[0].",
       [](auto& o) { return render({{"remediations", list({o})}}); }, remediations},
      {"release quality", releaseFields(), {}, "release_quality.",
       [](auto& o) { return render({{"release_quality", o}}); }, release},
      {"release regression", regressionFields(), {}, "release_quality.blocking_regressions[0].",
       [](auto& o) { return render({{"release_quality", render(with(releaseFields(), "blocking_regressions", list({o})))}}); },
       release},
      {"release remediation", remediationFields(), {"linked_comparison_ids"}, "release_quality.unresolved_remediations[0].",
       [](auto& o) {
         // Replaces one list in a valid release, so the same remediation fields are tested again
         // under a longer path.
         return render({{"release_quality", render(with(releaseFields(), "unresolved_remediations", list({o})))}});
       },
       release},
      {"promotion", {{"eval_set", render(evalSetFields())}, {"case", R"({"id":"case_1"})"}, {"provenance", caseProvenance},
                     {"merged", "true"}},
       {}, "", [](auto& o) { return o; }, promotion},
  };
}

// A value of another JSON type than the valid one.
std::string retyped(const std::string& raw) {
  // The first character is enough to tell the JSON type of a rendered value, which must not be
  // empty.
  switch (raw.front()) {
    case '"': return "7";
    case '[': return "{}";
    case '{': return "[]";
    // A boolean becomes the text "true", the nearest wrong type, to show that quoted booleans are
    // not converted.
    case 't':
    case 'f': return R"("true")";
    // Numbers end up here and become a quoted number, which has to fail just the same.
    default: return R"("1")";
  }
}

TEST(FlywheelWireForm, EveryShapeDecodesAsGiven) {
  // The baseline for the tests below: if an unchanged shape failed, their errors could come from
  // the fixture and not from the changed key.
  for (const auto& shape : shapes()) EXPECT_EQ(shape.decode(shape.body(render(shape.fields))), std::nullopt) << shape.name;
}

TEST(FlywheelWireForm, EachRequiredKeyMissingNullOrRetypedFailsTheBodyWithItsPath) {
  for (const auto& shape : shapes()) {
    for (const auto& [key, raw] : shape.fields) {
      if (shape.optionalKeys.contains(key)) continue;
      // For the eval set shape and the key "slug" this gives "eval_sets[0].slug".
      const std::string path = shape.pathPrefix + key;
      struct Case {
        Fields fields;
        Problem problem;
      };
      // Each case starts from the untouched fields and changes one key, so the reported problem
      // and path can belong to that key alone.
      for (const auto& c : {Case{without(shape.fields, key), Problem::missing},
                            Case{with(shape.fields, key, "null"), Problem::null},
                            Case{with(shape.fields, key, retyped(raw)), Problem::wrongType}}) {
        auto error = shape.decode(shape.body(render(c.fields)));
        // Needed before the error is read; a body that wrongly decodes ends the test here.
        ASSERT_TRUE(error) << shape.name << " " << key;
        EXPECT_EQ(*error, (FlywheelDecodingError{c.problem, path})) << shape.name << " " << key << " " << error->description();
      }
    }
  }
}

TEST(FlywheelWireForm, OptionalKeysMayBeMissingOrNull) {
  for (const auto& shape : shapes()) {
    // Both copies gather the changes for all optional keys, so the keys are absent or null
    // together and not one at a time. A shape without optional keys decodes unchanged.
    Fields missing = shape.fields, nulled = shape.fields;
    for (const auto& key : shape.optionalKeys) {
      missing = without(missing, key);
      nulled = with(nulled, key, "null");
    }
    EXPECT_EQ(shape.decode(shape.body(render(missing))), std::nullopt) << shape.name;
    EXPECT_EQ(shape.decode(shape.body(render(nulled))), std::nullopt) << shape.name;
  }
}

TEST(FlywheelWireForm, ErrorTextsNameThePathAndNoValue) {
  auto decoded = fw::decodeEvalSets(render({{"eval_sets", list({render(without(evalSetFields(), "slug"))})}}));
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().description(), "The control plane's answer is missing \"eval_sets[0].slug\".");
  // The input carries a marker text, and the exact match below shows that none of it reaches the
  // description.
  auto notJson = fw::decodeEvalSets("<html>secret-token</html>");
  ASSERT_FALSE(notJson);
  EXPECT_EQ(notJson.error().description(), "The control plane's answer is not a JSON object.");
  // Valid JSON is not enough; the top level has to be an object.
  EXPECT_FALSE(fw::decodeEvalSets("[]"));
}

TEST(FlywheelWireForm, ExtraAndCamelCaseKeysAreAccepted) {
  // Removes the snake-case key first, so the 5 checked below can come from "caseCount" alone.
  Fields fields = without(evalSetFields(), "case_count");
  fields.emplace_back("caseCount", "5");
  fields.emplace_back("color", R"("teal")");
  // The extra "next" key shows that unknown keys are accepted beside the list as well as inside an
  // element.
  auto decoded = fw::decodeEvalSets(render({{"eval_sets", list({render(fields)})}, {"next", "null"}}));
  ASSERT_TRUE(decoded) << decoded.error().description();
  EXPECT_EQ((*decoded)[0].caseCount, 5);
}

TEST(FlywheelWireForm, InstantsAreInternetDateTimesInWholeSeconds) {
  // The argument is raw JSON, so a date must bring its own quotes.
  auto decode = [](const std::string& updatedAt) {
    return fw::decodeEvalSets(render({{"eval_sets", list({render(with(evalSetFields(), "updated_at", updatedAt))})}}));
  };
  // 05:04:05 at two hours ahead of UTC is 03:04:05 UTC, the same instant as the next line.
  auto offset = decode(R"("2026-01-02T05:04:05+02:00")");
  auto utc = decode(R"("2026-01-02T03:04:05Z")");
  ASSERT_TRUE(offset && utc);
  EXPECT_EQ((*offset)[0].updatedAt, (*utc)[0].updatedAt);
  // In turn: fractional seconds, no zone, no time, and no date at all. Each is a JSON string, so
  // the problem is notADate and not wrongType.
  for (auto bad : {R"("2026-01-02T03:04:05.250Z")", R"("2026-01-02T03:04:05")", R"("2026-01-02")", R"("yesterday")"}) {
    auto decoded = decode(bad);
    ASSERT_FALSE(decoded) << bad;
    EXPECT_EQ(decoded.error(), (FlywheelDecodingError{Problem::notADate, "eval_sets[0].updated_at"})) << bad;
  }
}

TEST(FlywheelWireForm, CountsAreWholeNumbersWithinTwoToTheFiftyThird) {
  struct Case {
    const char* raw;
    std::optional<std::int64_t> count;
  };
  // What counts is the value and not the spelling, so 12.0 and 1e3 are whole numbers. With a
  // decimal point the limit is 2^53: 9007199254740992.0 passes and 9007199254740994.0 fails. Plain
  // integers are exact up to the 64-bit maximum, 9223372036854775807, while 18446744073709551615
  // is above it and fails.
  for (const auto& c : std::vector<Case>{{"12", 12},
                                         {"12.0", 12},
                                         {"-3", -3},
                                         {"1e3", 1000},
                                         {"9007199254740992.0", 9007199254740992},
                                         {"9223372036854775807", 9223372036854775807},
                                         {"12.5", std::nullopt},
                                         {"9007199254740994.0", std::nullopt},
                                         {"18446744073709551615", std::nullopt},
                                         {"true", std::nullopt}}) {
    auto decoded = fw::decodeEvalSets(render({{"eval_sets", list({render(with(evalSetFields(), "case_count", c.raw))})}}));
    if (c.count) {
      ASSERT_TRUE(decoded) << c.raw;
      EXPECT_EQ((*decoded)[0].caseCount, *c.count) << c.raw;
    } else {
      // Checks that the body fails, not which problem is reported.
      EXPECT_FALSE(decoded) << c.raw;
    }
  }
}

TEST(FlywheelWireForm, OneBadElementFailsTheWholeList) {
  auto good = render(remediationFields());
  auto bad = render(with(remediationFields(), "external_reference", "null"));
  // The bad element comes last, so the index 2 shows that the path counts elements and that the
  // two good ones are not returned as a partial list.
  auto decoded = fw::decodeRemediations(render({{"remediations", list({good, good, bad})}}));
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().path, "remediations[2].external_reference");
  // The key is optional, but a list that is present must hold texts: the 3 at index 1 fails and
  // adds its own index to the path.
  auto badLink = fw::decodeRemediations(render({{"remediations", list({render(with(remediationFields(), "linked_comparison_ids", R"(["a",3])"))})}}));
  ASSERT_FALSE(badLink);
  EXPECT_EQ(badLink.error().path, "remediations[0].linked_comparison_ids[1]");
}

TEST(FlywheelWireForm, EmptyListsDecodeAndMissingEnvelopesFail) {
  // An empty list is a valid answer, unlike the missing or null list further down.
  EXPECT_TRUE(fw::decodeEvalSets(R"({"eval_sets":[]})")->empty());
  EXPECT_TRUE(fw::decodeReplayRuns(R"({"replay_runs":[]})")->empty());
  EXPECT_TRUE(fw::decodeRemediations(R"({"remediations":[]})")->empty());
  auto release = fw::decodeReleaseQuality(render(
      {{"release_quality", render(with(with(releaseFields(), "blocking_regressions", "[]"), "unresolved_remediations", "[]"))}}));
  ASSERT_TRUE(release);
  EXPECT_TRUE(release->blockingRegressions.empty() && release->unresolvedRemediations.empty());
  for (auto body : {"{}", R"({"eval_sets":null})"}) EXPECT_FALSE(fw::decodeEvalSets(body)) << body;
  // With the envelope key itself missing, the path is the bare key, without an index.
  EXPECT_EQ(fw::decodeReplayRuns("{}").error().path, "replay_runs");
}

}  // namespace
}  // namespace skorvel
