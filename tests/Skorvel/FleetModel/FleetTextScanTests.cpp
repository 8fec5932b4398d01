/*
 * Checks that error and thermal words found part by part give the same answer as the view model's
 * own tests on the text. Parts are scanned directly or through a table that remembers earlier
 * scans, and a combiner folds the scans, in order, into one error category. Combiners filled from
 * neighbouring stretches can be appended to each other, which has to equal one fold over the
 * whole.
 */
#include "Skorvel/Models/MissionControl/Fleet/FleetTextScan.h"
#include "Skorvel/Models/MissionControl/Fleet/FleetTextTable.h"
#include "Skorvel/Models/MissionControl/Fleet/MissionControlViewModel.h"
#include "tests/Skorvel/DashboardSessionModel/TraceFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skorvel {
namespace {

using namespace skorvel::testing;
using VM = MissionControlViewModel;

// Folds the parts the way the searchable text joins them: name, message, then each key and value.
std::optional<ErrorCategory> combined(std::string_view name, const TelemetryAttributes& attributes,
                                      const std::optional<std::string>& message, fleet::FleetTextTable& memo) {
  // Order matters: the parts must be added as the joined text lists them, or words that span two
  // parts would be judged in the wrong sequence.
  fleet::ErrorWordCombiner words;
  words.add(memo.scan(name));
  if (message) words.add(memo.scan(*message));
  for (const auto& [key, value] : attributes) {
    words.add(memo.scan(key));
    if (const auto* text = value.asString()) {
      words.add(memo.scan(*text));
    } else if (value.asBool() || value.asInt() || value.asDouble()) {
      // A number or flag is not scanned, but its place between the texts is still recorded.
      words.opaque();
    }
  }
  return words.result();
}

struct Case {
  std::string name;
  TelemetryAttributes attributes;
  std::optional<std::string> message;
};

TEST(FleetTextScanTest, PartsAgreeWithTheJoinedText) {
  const std::vector<Case> cases{
      {"model", attrs({{"stage", str("load")}}), std::string("failed again")},
      {"warm load", {}, std::string("failed")},
      {"load", attrs({{"a", integer(3)}}), std::nullopt},
      {"x", attrs({{"step", str("LOAD")}, {"t", str("Failed")}}), std::nullopt},
      {"x", attrs({{"step", str("load")}, {"n", integer(1)}, {"t", str("failed")}}), std::nullopt},
      {"ÜBER Timeout", {}, std::nullopt},
      {"İnference", {}, std::nullopt},
      {"tool.call", attrs({{"reason", str("Content_Filter hit")}}), std::string("oom")},
      {"", {}, std::string("")},
      {"plain", attrs({{"k", flag(true)}}), std::string("nothing here")},
      {std::string(300, 'a') + "deadline", {}, std::nullopt},
  };
  // One table serves all cases, so parts that recur, such as the name "x", are already answered
  // from it within the first round.
  fleet::FleetTextTable memo{std::span<const std::string_view>{}};
  // Twice, so the second round answers from the table.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      // The expected category is computed from the joined text, not written down, so a change to
      // the classifier's words has to reach the scanner as well.
      const auto expected = VM::classifyErrorText(VM::searchableText(c.name, c.attributes, c.message));
      EXPECT_EQ(combined(c.name, c.attributes, c.message, memo), expected) << c.name << " round " << round;
    }
  }
}

TEST(FleetTextScanTest, AppendedPartsFoldAsIfAddedOneByOne) {
  const std::vector<std::string> parts{"warm load", "failed", "x", "preload", "Failed", "load", "tool", "oom"};
  // Every split of every window of the parts, with a number part standing in at position 2.
  for (std::size_t begin = 0; begin < parts.size(); ++begin) {
    for (std::size_t end = begin; end <= parts.size(); ++end) {
      // Positions are absolute, so the number part stays at index 2 whichever stretch is folded.
      auto fold = [&](fleet::ErrorWordCombiner& words, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
          if (i == 2) {
            words.opaque();
          } else {
            words.add(fleet::scanPart(parts[i]));
          }
        }
      };
      fleet::ErrorWordCombiner whole;
      fold(whole, begin, end);
      // With begin 1, split 3 and end 6, the head holds "failed" and the number, the tail
      // "preload", "Failed" and "load". A split at either end leaves one side empty, and appending
      // must then change nothing.
      for (std::size_t split = begin; split <= end; ++split) {
        fleet::ErrorWordCombiner head;
        fleet::ErrorWordCombiner tail;
        fold(head, begin, split);
        fold(tail, split, end);
        head.append(tail);
        EXPECT_EQ(head.result(), whole.result()) << begin << " " << split << " " << end;
      }
    }
  }
}

TEST(FleetTextScanTest, ThermalFlagFollowsTheThermalTest) {
  fleet::FleetTextTable memo{std::span<const std::string_view>{}};
  // Covers other letter case, a word one letter short, empty text and an accented letter.
  for (std::string_view text : {"zolva.thermal.state", "THERMAL", "therma", "", "nominal", "Thérmal"}) {
    EXPECT_EQ(memo.scan(text).thermal, VM::isThermalSignal(text, {})) << text;
    // The second lookup of the same text must still agree with a fresh scan.
    EXPECT_EQ(memo.scan(text).thermal, fleet::scanPart(text).thermal) << text;
  }
}

}  // namespace
}  // namespace skorvel
