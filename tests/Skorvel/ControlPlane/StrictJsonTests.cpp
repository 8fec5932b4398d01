// Strict reading of control-plane JSON.
#include <gtest/gtest.h>

#include <array>

#include "Skorvel/ControlPlane/StrictJson.h"

using namespace skorvel::controlplane;

namespace {

enum class Tier { development, production };
constexpr std::array<std::pair<std::string_view, Tier>, 2> kTiers{{{"development", Tier::development},
                                                                   {"production", Tier::production}}};

TEST(StrictJson, RequiredOptionalAndTypedValues) {
  auto doc = parseObject(R"({"name":"Dava","count":3,"on":true,"note":null,"tier":"production",
                             "at":"2025-01-31T11:30:00+02:00","extra":{"x":1}})");
  ASSERT_TRUE(doc);
  auto root = doc->root();
  EXPECT_EQ(requiredString(root, "name").value(), "Dava");
  EXPECT_EQ(requiredInt(root, "count").value(), 3);
  EXPECT_TRUE(requiredBool(root, "on").value());
  EXPECT_EQ(optionalString(root, "note").value(), std::nullopt);
  EXPECT_EQ(optionalString(root, "absent").value(), std::nullopt);
  EXPECT_EQ(requiredEnum<Tier>(root, "tier", kTiers).value(), Tier::production);
  EXPECT_EQ(requiredDate(root, "at").value(), platform::foundation::parseIso8601("2025-01-31T09:30:00Z").value());
  EXPECT_EQ(optionalDate(root, "absent").value(), std::nullopt);
}

TEST(StrictJson, EachShapeFaultFailsNamingTheKey) {
  auto doc = parseObject(R"({"n":null,"s":5,"i":"7","f":1.5,"d1":"2025-01-31T09:30:00.5Z","d2":"2025-01-31",
                             "d3":1738315800,"e":"Production","b":"true"})");
  ASSERT_TRUE(doc);
  auto root = doc->root();
  EXPECT_EQ(requiredString(root, "missing").error().key, "missing");
  EXPECT_FALSE(requiredString(root, "n"));
  EXPECT_FALSE(requiredString(root, "s"));
  EXPECT_FALSE(optionalString(root, "s"));
  EXPECT_FALSE(requiredInt(root, "i"));
  EXPECT_FALSE(requiredInt(root, "f"));
  for (const char* key : {"d1", "d2", "d3"}) EXPECT_FALSE(requiredDate(root, key)) << key;
  EXPECT_FALSE((requiredEnum<Tier>(root, "e", kTiers)));
  EXPECT_FALSE(requiredBool(root, "b"));
  EXPECT_FALSE(requiredArray(root, "s"));
  EXPECT_FALSE(requiredObject(root, "s"));
}

TEST(StrictJson, BodiesThatAreNotObjects) {
  for (const char* body : {"", "not json", "[1,2]", "\"text\"", "{\"a\":"}) EXPECT_FALSE(parseObject(body)) << body;
}

TEST(StrictJson, BodiesReadWithTheReusedParserFailAsParsedOnes) {
  for (const char* body : {"", "not json", "[1,2]", "\"text\"", "{\"a\":", "{}", "{\"a\":1}"}) {
    auto parsed = parseObject(body);
    auto read = readObjectBody<int>(body, [](JsonElement root) -> Read<int> { return int(requiredInt(root, "a").value_or(-1)); });
    ASSERT_EQ(parsed.has_value(), read.has_value()) << body;
    if (!parsed) {
      EXPECT_EQ(parsed.error(), read.error()) << body;
    }
  }
  EXPECT_EQ(readObjectBody<int>(R"({"a":3})", [](JsonElement root) -> Read<int> { return int(*requiredInt(root, "a")); }), 3);
}

TEST(StrictJson, ADateFoundAlreadyReadsAsADateByKey) {
  auto doc = parseObject(R"({"at":"2025-01-31T11:30:00+02:00","n":null,"s":5,"frac":"2025-01-31T09:30:00.5Z"})");
  ASSERT_TRUE(doc);
  auto root = doc->root();
  for (const char* key : {"at", "n", "s", "frac", "missing"}) {
    std::optional<JsonElement> value;
    if (auto found = root[key]; !found.error() && !found.value().is_null()) value = found.value();
    auto byKey = requiredDate(root, key);
    auto found = requiredDateValue(value, key);
    ASSERT_EQ(byKey.has_value(), found.has_value()) << key;
    if (byKey) {
      EXPECT_EQ(*byKey, *found) << key;
    } else {
      EXPECT_EQ(byKey.error(), found.error()) << key;
    }
  }
}

}  // namespace
