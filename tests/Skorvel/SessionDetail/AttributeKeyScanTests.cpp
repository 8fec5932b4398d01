// The key scan over a run of attribute maps: a layout repeated from the span before reads each
// span's own values, a changed layout (other key, other length, a key moved) is searched afresh.
#include <gtest/gtest.h>

#include "Skorvel/Models/MissionControl/SessionDetail/AttributeKeyScan.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

using namespace skorvel;
using namespace skorvel::testing;
namespace tk = zolva::tracekit;

namespace {

// The integer of a slot's value, -1 when the key was not found.
std::int64_t read(const AttributeKeyScan& scan, std::size_t slot) {
  const auto* v = scan.value(slot);
  return v && v->asInt() ? *v->asInt() : -1;
}

TEST(AttributeKeyScan, EverySpanReadsItsOwnValues) {
  AttributeKeyScan scan;
  const std::size_t a = scan.add("a"), c = scan.add("c");
  EXPECT_EQ(scan.add("a"), a);  // registered once
  const std::vector<std::size_t> both = scan.add(std::vector<std::string>{"c", "a"});
  EXPECT_EQ(both, (std::vector<std::size_t>{c, a}));

  struct Case {
    const char* what;
    tk::TelemetryAttributes attributes;
    std::int64_t a, c;
  };
  const Case cases[] = {
      {"first layout", attrs({{"a", integer(1)}, {"b", integer(2)}, {"c", integer(3)}}), 1, 3},
      {"same layout, new values", attrs({{"a", integer(10)}, {"b", integer(20)}, {"c", integer(30)}}), 10, 30},
      {"same length, other key", attrs({{"a", integer(4)}, {"b", integer(5)}, {"d", integer(6)}}), 4, -1},
      {"the key again", attrs({{"a", integer(7)}, {"b", integer(8)}, {"c", integer(9)}}), 7, 9},
      {"shorter", attrs({{"c", integer(11)}}), -1, 11},
      {"longer, the key moved", attrs({{"0", integer(0)}, {"a", integer(12)}, {"b", integer(0)}, {"c", integer(13)}}), 12, 13},
      {"nothing", tk::TelemetryAttributes{}, -1, -1},
      {"after nothing", attrs({{"a", integer(14)}}), 14, -1},
  };
  for (const auto& k : cases) {
    scan.scan(k.attributes);
    EXPECT_EQ(read(scan, a), k.a) << k.what;
    EXPECT_EQ(read(scan, c), k.c) << k.what;
  }
}

}  // namespace
