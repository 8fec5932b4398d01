// Members read by class: required, lenient and optional, and what counts as a count.
#include "Skorvel/ControlPlane/JsonMemberClasses.h"

#include <gtest/gtest.h>

namespace skorvel::controlplane {
namespace {

TEST(JsonMemberClassesTest, EachClassTreatsMissingNullAndOtherTypesItsOwnWay) {
  auto document = parseObject(R"({"text":"a","number":14,"null":null,"wrong":true})");
  ASSERT_TRUE(document);
  const JsonElement o = document->root();
  struct Case {
    const char* key;
    MemberClass memberClass;
    bool fails;
    std::optional<std::string> value;
  };
  const Case cases[] = {
      {"text", MemberClass::required, false, "a"},     {"missing", MemberClass::required, true, {}},
      {"null", MemberClass::required, true, {}},       {"wrong", MemberClass::required, true, {}},
      {"missing", MemberClass::lenient, false, {}},    {"null", MemberClass::lenient, false, {}},
      {"wrong", MemberClass::lenient, false, {}},      {"missing", MemberClass::optional, false, {}},
      {"null", MemberClass::optional, false, {}},      {"wrong", MemberClass::optional, true, {}},
  };
  for (const auto& c : cases) {
    auto read = stringMember(o, c.key, c.memberClass);
    EXPECT_EQ(!read, c.fails) << c.key << " " << int(c.memberClass);
    if (read) {
      EXPECT_EQ(*read, c.value) << c.key;
    }
  }
  EXPECT_EQ(*realMember(o, "number", MemberClass::required), 14.0);
  EXPECT_FALSE(countMember(o, "text", MemberClass::optional));
}

TEST(JsonMemberClassesTest, CountsAreIntegersOrWholeNumbersWithinTwoToThe53) {
  struct Case {
    const char* json;
    std::optional<std::int64_t> count;
  };
  const Case cases[] = {{"14", 14},        {"14.0", 14},     {"-2.0", -2},  {"14.5", std::nullopt}, {"\"14\"", std::nullopt},
                        {"9007199254740992.0", 9007199254740992}, {"1e16", std::nullopt}, {"true", std::nullopt},
                        {"9223372036854775807", 9223372036854775807}, {"18446744073709551615", std::nullopt}};
  for (const auto& c : cases) {
    auto document = platform::foundation::JsonDocument::parse(std::string("{\"n\":") + c.json + "}");
    ASSERT_TRUE(document) << c.json;
    EXPECT_EQ(countValue(document->root()["n"].value()), c.count) << c.json;
  }
}

// A record of `count` members "k0".."k{count-1}" holding their index, then `tail`.
std::string manyMembers(std::size_t count, const std::string& tail) {
  std::string json = "{";
  for (std::size_t i = 0; i < count; ++i) json += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  return json + tail + "}";
}

TEST(JsonMemberClassesTest, RecordMembersFindWhatTheRecordsOwnLookUpFinds) {
  struct Case {
    std::string json;
    const char* key;
  };
  const Case cases[] = {
      {R"({"a":1,"b":2})", "b"},
      {R"({"a":1,"a":2})", "a"},              // the first of two
      {R"({"a":null,"a":2})", "a"},           // a null first one hides the second
      {R"({"a":1})", "missing"},
      {R"({"ab":1,"a":2})", "a"},             // no prefix matches
      {R"({"":1})", ""},
      {R"([1,2])", "a"},                      // not an object: nothing
      {R"("text")", "a"},
      {manyMembers(45, R"("late":"x","k3":"again")"), "late"},  // beyond the kept members
      {manyMembers(45, R"("late":"x","k3":"again")"), "k3"},
      {manyMembers(45, R"("late":null)"), "late"},
      {manyMembers(40, R"("last":7)"), "last"},
  };
  for (const auto& c : cases) {
    auto document = platform::foundation::JsonDocument::parse(c.json);
    ASSERT_TRUE(document) << c.json;
    const JsonElement record = document->root();
    std::optional<JsonElement> expected;
    if (auto found = record[c.key]; record.is_object() && !found.error() && !found.value().is_null()) expected = found.value();
    const RecordMembers members(record);
    EXPECT_EQ(members.isObject(), record.is_object()) << c.json;
    auto got = members.present(c.key);
    ASSERT_EQ(got.has_value(), expected.has_value()) << c.json << " " << c.key;
    if (got) {
      EXPECT_EQ(simdjson::minify(*got), simdjson::minify(*expected)) << c.json << " " << c.key;
    }
  }
}

TEST(JsonMemberClassesTest, ReadsOnAFoundMemberMatchTheReadsByKey) {
  auto document = parseObject(R"({"text":"a","empty":"","count":14,"whole":14.0,"real":0.5,"null":null,"flag":true,"list":[1]})");
  ASSERT_TRUE(document);
  const JsonElement o = document->root();
  const RecordMembers members(o);
  for (auto key : {"text", "empty", "count", "whole", "real", "null", "flag", "list", "missing"}) {
    for (auto memberClass : {MemberClass::required, MemberClass::lenient, MemberClass::optional}) {
      const std::string at = std::string(key) + " " + std::to_string(int(memberClass));
      auto byKey = stringMember(o, key, memberClass);
      auto found = readString(members.present(key), key, memberClass);
      ASSERT_EQ(byKey.has_value(), found.has_value()) << at;
      if (byKey) {
        EXPECT_EQ(byKey->has_value(), found->has_value()) << at;
        if (*byKey) {
          EXPECT_EQ(**byKey, **found) << at;
        }
      } else {
        EXPECT_EQ(byKey.error(), found.error()) << at;
      }
      auto countByKey = countMember(o, key, memberClass);
      auto countFound = readCount(members.present(key), key, memberClass);
      EXPECT_EQ(countByKey.has_value() ? std::optional(*countByKey) : std::nullopt,
                countFound.has_value() ? std::optional(*countFound) : std::nullopt) << at;
      if (!countByKey) {
        EXPECT_EQ(countByKey.error(), countFound.error()) << at;
      }
      auto realByKey = realMember(o, key, memberClass);
      auto realFound = readReal(members.present(key), key, memberClass);
      EXPECT_EQ(realByKey.has_value() ? std::optional(*realByKey) : std::nullopt,
                realFound.has_value() ? std::optional(*realFound) : std::nullopt) << at;
      if (!realByKey) {
        EXPECT_EQ(realByKey.error(), realFound.error()) << at;
      }
    }
  }
}

}  // namespace
}  // namespace skorvel::controlplane
