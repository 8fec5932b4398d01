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

}  // namespace
}  // namespace skorvel::controlplane
