#pragma once

// The error-word and thermal tests of one text part (a span name, a status message, an attribute
// key or string value), and how the parts of one searchable text fold together. FleetTextTable
// remembers each distinct text's scan (private to this folder).

#include "Skorvel/Models/MissionControl/Fleet/MissionControlModels.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace skorvel::fleet {

struct PartScan {
  static constexpr std::uint8_t kNoWord = 0xFF;
  std::uint8_t word = kNoWord;  // the earliest error word (in order of precedence) inside the part
  bool startsWithFailed = false;
  bool endsWithLoad = false;
  bool thermal = false;
};

// Scans one part; lower-cases non-ASCII text first.
PartScan scanPart(std::string_view text);

// Folds part results in the order of the searchable text: "load failed" may span two neighbours.
class ErrorWordCombiner {
 public:
  void add(const PartScan& part) {
    if (!any_) {
      any_ = true;
      firstStartsWithFailed_ = part.startsWithFailed;
    }
    if (previousEndsWithLoad_ && part.startsWithFailed && kLoadFailed < best_) best_ = kLoadFailed;
    if (part.word < best_) best_ = part.word;
    previousEndsWithLoad_ = part.endsWithLoad;
  }
  // A number or bool part: spells no word and breaks a span.
  void opaque() { add(PartScan{}); }
  // The parts folded by `rest`, as if they had been added here one by one.
  void append(const ErrorWordCombiner& rest) {
    if (!rest.any_) return;
    if (previousEndsWithLoad_ && rest.firstStartsWithFailed_ && kLoadFailed < best_) best_ = kLoadFailed;
    if (rest.best_ < best_) best_ = rest.best_;
    previousEndsWithLoad_ = rest.previousEndsWithLoad_;
    if (!any_) {
      any_ = true;
      firstStartsWithFailed_ = rest.firstStartsWithFailed_;
    }
  }
  std::optional<ErrorCategory> result() const;

  // The position of "load failed" among the error words.
  static constexpr std::uint8_t kLoadFailed = 4;

 private:
  std::uint8_t best_ = PartScan::kNoWord;
  bool previousEndsWithLoad_ = false;
  bool any_ = false;
  bool firstStartsWithFailed_ = false;
};

}  // namespace skorvel::fleet
