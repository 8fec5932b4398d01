// Parsing with the thread's reused parser: what a read sees, reads nested inside reads, bodies of
// very different sizes one after another, failures, and other threads.
#include "Platform/Foundation/ReusedJsonParser.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace platform::foundation;

namespace {

// {"items":[0,1,...,count-1]} and the sum it holds.
std::string itemsBody(std::size_t count) {
  std::string body = R"({"items":[)";
  for (std::size_t i = 0; i < count; ++i) {
    if (i) body += ',';
    body += std::to_string(i);
  }
  return body + "]}";
}

std::int64_t sumOfItems(std::string_view body) {
  return withParsedJson(body, [](std::optional<simdjson::dom::element> root) -> std::int64_t {
    if (!root) return -1;
    std::int64_t sum = 0;
    simdjson::dom::array items = (*root)["items"].get_array().value();
    for (auto item : items) sum += item.get_int64().value();
    return sum;
  });
}

std::int64_t expectedSum(std::size_t count) { return std::int64_t(count) * std::int64_t(count - 1) / 2; }

}  // namespace

TEST(ReusedJsonParser, ReadsSeeTheParsedRootAndNothingForText) {
  EXPECT_EQ(sumOfItems(itemsBody(4)), 6);
  for (auto bad : {"", "{", R"({"items":[1,]})", "<html>", "\xff"}) EXPECT_EQ(sumOfItems(bad), -1) << bad;
  // A failure leaves the parser usable.
  EXPECT_EQ(sumOfItems(itemsBody(5)), 10);
}

TEST(ReusedJsonParser, AParseInsideAReadLeavesTheOuterRootIntact) {
  const std::string outer = R"({"name":"outer","inner":"{\"name\":\"inner\"}"})";
  withParsedJson(outer, [](std::optional<simdjson::dom::element> root) {
    ASSERT_TRUE(root);
    const std::string_view innerText = (*root)["inner"].get_string().value();
    withParsedJson(innerText, [](std::optional<simdjson::dom::element> inner) {
      ASSERT_TRUE(inner);
      EXPECT_EQ((*inner)["name"].get_string().value(), "inner");
    });
    EXPECT_EQ((*root)["name"].get_string().value(), "outer");
  });
}

TEST(ReusedJsonParser, BodiesOfVeryDifferentSizesFollowOneAnother) {
  // Small, large (its buffers are given back on the next small one), small, large again.
  for (std::size_t count : {3u, 400000u, 2u, 7u, 400000u, 1u})
    EXPECT_EQ(sumOfItems(itemsBody(count)), expectedSum(count)) << count;
}

TEST(ReusedJsonParser, EachThreadParsesOnItsOwn) {
  std::int64_t sums[4] = {};
  {
    std::jthread threads[4];
    for (std::size_t t = 0; t < 4; ++t)
      threads[t] = std::jthread([&sums, t] {
        std::int64_t total = 0;
        for (std::size_t round = 0; round < 50; ++round) total += sumOfItems(itemsBody(100 + t));
        sums[t] = total;
      });
  }
  for (std::size_t t = 0; t < 4; ++t) EXPECT_EQ(sums[t], 50 * expectedSum(100 + t)) << t;
}
