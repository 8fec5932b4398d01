#pragma once

// The error-word and thermal tests of one text part (a span name, a status message, an attribute
// key or string value), and a per-computation memo of them: a fleet repeats the same keys and
// values in every span, so each distinct text is scanned once (private to this folder).

#include "Skorvel/MissionControl/FleetModel/MissionControlModels.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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
  void add(const PartScan& part);
  // A number or bool part: spells no word and breaks a span.
  void opaque() { previousEndsWithLoad_ = false; }
  std::optional<ErrorCategory> result() const;

 private:
  std::uint8_t best_ = PartScan::kNoWord;
  bool previousEndsWithLoad_ = false;
};

// Remembers results by text content. The texts are viewed, not copied: they must outlive the memo.
class PartScanMemo {
 public:
  PartScanMemo();
  PartScan scan(std::string_view text);

 private:
  struct Entry {
    const char* data = nullptr;
    std::uint32_t size = 0;
    bool used = false;
    PartScan scan;
  };
  std::vector<Entry> table_;
  std::size_t count_ = 0;
};

}  // namespace skorvel::fleet
