// The project answers' counts: whole numbers the records can hold, never wrapped around.
#include <gtest/gtest.h>

#include <string>

#include "Skorvel/Models/ProjectManagement/ProjectWireForm.h"

using namespace skorvel;
namespace pw = skorvel::projectwire;

namespace {

// The count is pasted in as raw JSON, so a case can supply a fraction or a quoted string as easily
// as a number. The other count stays at a valid 3, leaving one possible cause of failure.
std::string projectWith(const std::string& appCount) {
  return R"({"id":"p","name":"n","slug":"s","created_at":"2025-01-31T09:30:00Z","app_count":)" + appCount +
         R"(,"environment_count":3})";
}

std::string appWith(const std::string& environmentCount) {
  return R"({"id":"a","name":"n","bundle_identifier":"b","platform":"ios","project_id":"p",)"
         R"("created_at":"2025-01-31T09:30:00Z","environment_count":)" + environmentCount + "}";
}

std::string environmentWith(const std::string& keyCount) {
  return R"({"id":"e","name":"n","tier":"staging","app_id":"a","created_at":"2025-01-31T09:30:00Z","key_count":)" +
         keyCount + R"(,"connection_status":"healthy"})";
}

struct CountCase {
  std::string wire;
  std::optional<int> read;  // nothing: the answer fails at the count's key
};

// The limit is that of a 32-bit int: 2147483647 is the last value accepted and one more is
// refused. Narrowing without a check would turn 4294967297, which is 2^32 + 1, into a believable
// 1.
const CountCase countCases[] = {
    {"0", 0},
    {"7", 7},
    {"2147483647", 2147483647},
    {"2147483648", std::nullopt},  // once read as -2147483648
    {"4294967297", std::nullopt},  // once read as 1
    {"-1", std::nullopt},
    {"2.0", std::nullopt},  // a whole number, as these keys have always been read
    {"\"2\"", std::nullopt},
};

}  // namespace

TEST(ProjectWireFormTest, CountsAreWholeNumbersTheRecordsCanHold) {
  // Every case goes through all three decoders, so they must agree on what a count is.
  for (const auto& c : countCases) {
    auto project = pw::decodeProject(projectWith(c.wire));
    auto app = pw::decodeApp(appWith(c.wire));
    auto environment = pw::decodeEnvironment(environmentWith(c.wire));
    if (c.read) {
      ASSERT_TRUE(project) << c.wire << ": " << project.error().description();
      ASSERT_TRUE(app) << c.wire;
      ASSERT_TRUE(environment) << c.wire;
      EXPECT_EQ(project->appCount, *c.read) << c.wire;
      EXPECT_EQ(app->environmentCount, *c.read) << c.wire;
      EXPECT_EQ(environment->keyCount, *c.read) << c.wire;
    } else {
      ASSERT_FALSE(project) << c.wire;
      ASSERT_FALSE(app) << c.wire;
      ASSERT_FALSE(environment) << c.wire;
      // The error has to name the key at fault, which differs for each record.
      EXPECT_EQ(project.error().key, "app_count") << c.wire;
      EXPECT_EQ(app.error().key, "environment_count") << c.wire;
      EXPECT_EQ(environment.error().key, "key_count") << c.wire;
    }
  }
}

TEST(ProjectWireFormTest, ARegistryWithAnOutOfRangeCountFailsAsAWhole) {
  // Only the app's count is too large. The project also has an environment_count, but it is a
  // valid 3, so the error below comes from the app, and one bad record is enough to lose the whole
  // registry.
  const std::string registry = R"({"projects":[)" + projectWith("1") + R"(],"apps":[)" + appWith("99999999999") +
                               R"(],"environments":[)" + environmentWith("1") + "]}";
  auto decoded = pw::decodeRegistry(registry);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().key, "environment_count");
  // The text shown for the error must not repeat the value received.
  EXPECT_EQ(decoded.error().description().find("99999999999"), std::string::npos);
}
