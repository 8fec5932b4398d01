// Reading intelligence answers: the three member classes, the mapping of texts to cases, the
// envelopes, statuses and error-body messages.
#include "Skorvel/Models/Intelligence/IntelligenceWireFormat.h"

#include <gtest/gtest.h>

#include "Platform/Foundation/Date.h"
#include "tests/Skorvel/Intelligence/IntelligenceWireFixtures.h"

namespace skorvel {
namespace {

namespace wire = intelligencewire;
using namespace intelligencetest;
using Kind = IntelligenceAPIError::Kind;

// Covers the tolerant side of one record: the fixture's "QUALITY", "Active" and "Critical" match
// despite their case, while null, empty or wrongly typed optional members don't fail the decode.
TEST(IntelligenceWireTest, AClusterMapsItsTextsAndLeavesEmptyDimensionsAbsent) {
  auto decoded = wire::decodeClustersBody(clusters(record(
      kClusterMembers, R"("project_id":"","app_id":" ","tag_summary_json":null,"provenance_json":"","fingerprint":7)")));
  ASSERT_TRUE(decoded) << decoded.error().description();
  ASSERT_EQ(decoded->size(), 1u);
  const IntelligenceCluster& c = decoded->front();
  EXPECT_EQ(c.category, IntelligenceClusterCategory::quality);
  EXPECT_EQ(c.status, IntelligenceClusterStatus::active);
  EXPECT_EQ(c.priorityBand, IntelligencePriorityBand::critical);
  EXPECT_EQ(c.kind, IntelligenceClusterKind::qualityRegression);
  EXPECT_EQ(c.projectID, std::nullopt);
  // Nothing is trimmed: only the empty string becomes an absent dimension, so a lone space
  // survives as the app id.
  EXPECT_EQ(c.appID, " ");
  EXPECT_EQ(c.tagSummaryJSON, "");
  EXPECT_EQ(c.provenanceJSON, "");
  EXPECT_EQ(c.fingerprint, "");  // lenient: a number is not a text
  EXPECT_EQ(c.traceCount, 14);
  // The fixture says 09:30 at +02:00, which is 07:30 UTC, so the zone offset has to be applied and
  // not merely accepted.
  EXPECT_EQ(c.lastSeenAt, *platform::foundation::parseIso8601("2025-02-01T07:30:00Z"));
}

// A count that can't be used becomes 0 and the record still decodes. That holds for a text, null,
// a missing member, a fraction such as 14.5 and a number out of range. Negative numbers aren't
// clamped: -3 stays -3.
TEST(IntelligenceWireTest, CountsAreWholeNumbersAndLenientCountsDefaultToZero) {
  struct Case {
    const char* member;
    std::int64_t traceCount;
  };
  // A number written with a decimal point counts if it is whole, up to at least 9007199254740992
  // (2^53), the end of the range where a double holds every integer exactly. 1e16 lies above that
  // and reads as 0, as does 18446744073709551615, which doesn't fit a signed 64-bit integer.
  const Case cases[] = {{R"("trace_count":"14")", 0}, {R"("trace_count":null)", 0}, {"", 0},
                        {R"("trace_count":14.0)", 14}, {R"("trace_count":14.5)", 0}, {R"("trace_count":-3)", -3},
                        {R"("trace_count":1e16)", 0}, {R"("trace_count":9007199254740992.0)", 9007199254740992}, {R"("trace_count":18446744073709551615)", 0}};
  for (const auto& c : cases) {
    // The base trace_count is removed first because the reader takes the first of two equal keys,
    // so an appended one would go unread. The empty case adds nothing and so tests the missing
    // member.
    auto decoded = wire::decodeClustersBody(clusters(record(without(kClusterMembers, "trace_count"), c.member)));
    ASSERT_TRUE(decoded) << c.member;
    EXPECT_EQ(decoded->front().traceCount, c.traceCount) << c.member;
  }
}

// "Tool_Path_Failure" gives unknown because of its capitals. A text that matches no case never
// fails the record, so a new server value shows as unknown and doesn't empty the whole list.
TEST(IntelligenceWireTest, KindIsMatchedExactlyAndOtherTextsIgnoreCase) {
  auto decoded = wire::decodeClustersBody(clusters(record(
      without(without(without(kClusterMembers, "kind"), "status"), "priority_band"),
      R"("kind":"Tool_Path_Failure","status":"","priority_band":"urgent")")));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->front().kind, IntelligenceClusterKind::unknown);
  EXPECT_EQ(decoded->front().status, IntelligenceClusterStatus::unknown);
  EXPECT_EQ(decoded->front().priorityBand, IntelligencePriorityBand::unknown);
}

// The strict side: required members must be present, and dates must be strings with a time, a zone
// and whole seconds. One bad element, like the trailing 7, fails the whole list and isn't skipped.
TEST(IntelligenceWireTest, ResponsesThatDoNotDecode) {
  const std::string base = kClusterMembers;
  const std::string cases[] = {
      "",
      "not json",
      "[]",
      R"({"clusters":{}})",
      clusters(record(without(base, "title"))),
      clusters(record(without(base, "first_seen_at"), R"("first_seen_at":1738315800)")),
      clusters(record(without(base, "first_seen_at"), R"("first_seen_at":"2025-01-31")")),
      clusters(record(without(base, "first_seen_at"), R"("first_seen_at":"2025-01-31T09:30:00.250Z")")),
      clusters(record(base, R"("tag_summary_json":{"labels":[]})")),
      clusters(record(base) + ",7"),
  };
  for (const auto& body : cases) EXPECT_FALSE(wire::decodeClustersBody(body)) << body;
  // The envelope must name a dimension even though the buckets take theirs from the argument, and
  // a bucket that isn't an object fails the body.
  EXPECT_FALSE(wire::decodeSegmentsBody(R"({"buckets":[]})", IntelligenceSegmentDimension::model));
  EXPECT_FALSE(wire::decodeSegmentsBody(R"({"dimension":"model","buckets":[3]})", IntelligenceSegmentDimension::model));
  EXPECT_FALSE(wire::decodeDetailBody(clusters(record(base))));  // the cluster list is no detail
}

TEST(IntelligenceWireTest, AMembersListFailsWithTheFirstFaultInReadingOrder) {
  using controlplane::JsonShapeError;
  // A valid record goes ahead of the faulty one in several cases, so the fault must be found
  // beyond the first element.
  const std::string good = record(kMemberMembers);
  // Joins raw texts without checking them, which lets a case put something that isn't a record,
  // such as 7, in the list.
  auto list = [](const std::vector<std::string>& records) {
    std::string body = R"({"members":[)";
    for (std::size_t i = 0; i < records.size(); ++i) body += (i ? "," : "") + records[i];
    return body + "]}";
  };
  struct Case {
    std::string body;
    JsonShapeError error;
  };
  // Each error pairs a member name with a reason. The name is empty when the fault is in the body
  // or in a whole element. Null and absent both read as "is missing", while a wrong type has its
  // own reason.
  const Case cases[] = {
      {"not json", {"", "the body is not JSON"}},
      {"[]", {"", "the body is not a JSON object"}},
      {R"({"member":[]})", {"members", "is missing"}},
      {R"({"members":null})", {"members", "is missing"}},
      {R"({"members":{}})", {"members", "is not an array"}},
      {list({good, "7"}), {"", "is not an object"}},
      // The first failing member in reading order, not in the record's order.
      {list({good, R"({"joined_at":"2025-01-31","workspace_id":7,"cluster_id":null})"}), {"cluster_id", "is missing"}},
      {list({good, R"({"joined_at":"2025-01-31","workspace_id":7,"cluster_id":"c"})"}), {"workspace_id", "is not a string"}},
      {list({good, good, record(without(kMemberMembers, "joined_at"), R"("joined_at":"2025-01-31")")}),
       {"joined_at", "is not a date-time with whole seconds and a zone"}},
      {list({good, record(without(kMemberMembers, "joined_at"), R"("joined_at":null)")}), {"joined_at", "is missing"}},
      // The first of two members of one key is the one read.
      {list({record(without(kMemberMembers, "cluster_id"), R"("cluster_id":null,"cluster_id":"c1")")}), {"cluster_id", "is missing"}},
  };
  for (const auto& c : cases) {
    auto decoded = wire::decodeMembersBody(c.body);
    ASSERT_FALSE(decoded) << c.body;
    EXPECT_EQ(decoded.error(), c.error) << c.body << " " << decoded.error().description();
  }
  // The accepted counterpart of the last case: with two trace_id members the first is kept and the
  // second neither replaces it nor fails the record.
  auto twice = wire::decodeMembersBody(list({record(without(kMemberMembers, "trace_id"), R"("trace_id":"first","trace_id":"second")"), good}));
  ASSERT_TRUE(twice);
  ASSERT_EQ(twice->size(), 2u);
  EXPECT_EQ(twice->at(0).traceID, "first");
  EXPECT_EQ(twice->at(1).traceID, "abc");
}

TEST(IntelligenceWireTest, SummariesMembersAndBucketsAreTolerant) {
  auto detail = wire::decodeDetailBody(R"({"cluster":)" + record(kClusterMembers) + R"(,"summary":)" +
                                       record(kSummaryMembers) + "}");
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->summary.category, IntelligenceClusterCategory::unknown);
  EXPECT_EQ(detail->summary.kind, IntelligenceClusterKind::unknown);
  EXPECT_EQ(detail->summary.title, "");
  // The breakdown travels as a JSON string holding JSON text. Decoding removes one level of
  // escaping and leaves the inner text unparsed.
  EXPECT_EQ(detail->summary.scoreBreakdownJSON, R"({"impact":0.88})");
  // The workspace id is required in a summary, whereas its category, kind and title may be absent,
  // as the checks above show.
  EXPECT_FALSE(wire::decodeDetailBody(R"({"cluster":)" + record(kClusterMembers) + R"(,"summary":)" +
                                      record(without(kSummaryMembers, "workspace_id")) + "}"));

  auto members = wire::decodeMembersBody(R"({"members":[)" + record(without(kMemberMembers, "trace_id")) + "]}");
  ASSERT_TRUE(members);
  // A membership without a trace id still decodes, so code that uses traceID must expect an empty
  // string.
  EXPECT_EQ(members->front().traceID, "");
  EXPECT_EQ(members->front().membershipReasonJSON, "");

  // The body says "provider" but the caller asked for model, and the caller's dimension is the one
  // stamped on both buckets. An empty bucket object is valid and yields an empty value with zeros.
  auto buckets = wire::decodeSegmentsBody(
      R"({"dimension":"provider","buckets":[{},{"dimension":"provider","value":"OpenAI","cluster_count":2.0}]})",
      IntelligenceSegmentDimension::model);
  ASSERT_TRUE(buckets);
  ASSERT_EQ(buckets->size(), 2u);
  EXPECT_EQ(buckets->at(0), (IntelligenceSegmentBucket{IntelligenceSegmentDimension::model, "", 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(buckets->at(1).dimension, IntelligenceSegmentDimension::model);
  EXPECT_EQ(buckets->at(1).clusterCount, 2);
}

TEST(IntelligenceWireTest, StatusesMapToTheirCases) {
  struct Case {
    int status;
    const char* body;
    IntelligenceAPIError error;
    const char* description;
  };
  // A non-empty "error" text is the message. If it is null or the body isn't JSON, the body itself
  // is used, as in the 503 row. An empty message makes description() fall back to a fixed
  // sentence. 401, 403 and 404 ignore the body, and statuses without a case of their own, such as
  // 418 and 302, become server errors.
  const Case cases[] = {
      {400, R"({"error":"bad filter"})", IntelligenceAPIError::invalidRequest("bad filter"), "bad filter"},
      {400, "", IntelligenceAPIError::invalidRequest(""), "Invalid intelligence request."},
      {400, R"({"error":""})", IntelligenceAPIError::invalidRequest(""), "Invalid intelligence request."},
      {500, "upstream down", IntelligenceAPIError::serverError("upstream down"), "upstream down"},
      {503, R"({"error":null})", IntelligenceAPIError::serverError(R"({"error":null})"), R"({"error":null})"},
      {502, "", IntelligenceAPIError::serverError(""), "The control plane could not complete the intelligence request."},
      {401, R"({"error":"x"})", IntelligenceAPIError::of(Kind::unauthorized), "Your session is no longer valid. Please sign in again."},
      {403, "", IntelligenceAPIError::of(Kind::forbidden), "You do not have permission to view production intelligence."},
      {404, "x", IntelligenceAPIError::of(Kind::notFound), "The requested cluster could not be found."},
      {418, "", IntelligenceAPIError::serverError(""), "The control plane could not complete the intelligence request."},
      {302, "", IntelligenceAPIError::serverError(""), "The control plane could not complete the intelligence request."},
      {500, "\xff\xfe", IntelligenceAPIError::serverError(""), "The control plane could not complete the intelligence request."},
  };
  for (const auto& c : cases) {
    auto error = wire::errorForStatus(c.status, c.body);
    ASSERT_TRUE(error) << c.status;
    EXPECT_EQ(*error, c.error) << c.status << " " << c.body;
    EXPECT_EQ(error->description(), c.description) << c.status;
  }
  // A success status gives no error even when the body is empty, so the caller can go on to
  // decode.
  EXPECT_FALSE(wire::errorForStatus(204, ""));
}

TEST(IntelligenceWireTest, ErrorMessagesLoseControlAndBidiCharactersAndStopAt500Characters) {
  std::string body(2000, 'x');
  // 200 line feeds and one escape character leave 1799 of the 2000 as x. Getting a full 500 shows
  // that stripping comes before the cut: cutting first would keep only 449.
  for (std::size_t i = 0; i < body.size(); i += 10) body[i] = '\n';
  body.replace(5, 1, "\x1b");
  const std::string message = wire::errorMessage(body);
  EXPECT_EQ(message, std::string(500, 'x'));
  EXPECT_EQ(wire::errorMessage(R"({"error":"a\u202Eb\u0007c\u0085d\u2066é"})"), "abcdé");
  // Characters, not bytes: a cut never splits one.
  EXPECT_EQ(wire::displaySafe("ééé", 2), "éé");
}

}  // namespace
}  // namespace skorvel
