/*
 * Finds the highest-ranking error word in one piece of text and turns a folded rank into an error
 * category. scanPart lower-cases the text where needed and has scanAscii walk it once;
 * ErrorWordCombiner then folds the parts' ranks, and result() looks the winner up. A rank is an
 * index into both arrays below and also a case number in scanAscii, so a reordering has to change
 * all of these together.
 */
#include "Skorvel/Models/MissionControl/Fleet/FleetTextScan.h"

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/Models/MissionControl/Fleet/FleetText.h"

#include <iterator>
#include <string>

namespace skorvel::fleet {

namespace {

// The error tests in their order of precedence; the first that holds anywhere in the searchable
// text decides.
constexpr std::string_view kErrorWords[] = {"content_filter", "safety", "blocked", "model_load",  "load failed",
                                            "oom",            "out_of_memory", "memory", "tool", "timeout",
                                            "deadline",       "inference"};
constexpr ErrorCategory kErrorWordCategories[] = {
    ErrorCategory::safetyBlock,     ErrorCategory::safetyBlock,      ErrorCategory::safetyBlock,
    ErrorCategory::modelLoadFail,   ErrorCategory::modelLoadFail,    ErrorCategory::oomCrash,
    ErrorCategory::oomCrash,        ErrorCategory::oomCrash,         ErrorCategory::toolCallFailure,
    ErrorCategory::inferenceTimeout, ErrorCategory::inferenceTimeout, ErrorCategory::inferenceTimeout};
static_assert(kErrorWords[ErrorWordCombiner::kLoadFailed] == "load failed");

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds only the text, so `word` must already be lower case. The length test keeps the reads
// inside the text.
bool matchAt(std::string_view text, std::size_t i, std::string_view word) {
  if (i + word.size() > text.size()) return false;
  for (std::size_t j = 0; j < word.size(); ++j) {
    if (fold(text[i + j]) != word[j]) return false;
  }
  return true;
}

void scanAscii(std::string_view text, PartScan& out) {
  // kNoWord (255) is above every rank, so the first match always replaces it. In "tool timeout
  // memory", "tool" sets 8, "timeout" (9) is not even compared, and "memory" lowers it to 7,
  // giving oomCrash.
  std::uint8_t best = PartScan::kNoWord;
  auto test = [&](std::size_t i, std::uint8_t word) {
    if (word < best && matchAt(text, i, kErrorWords[word])) best = word;
  };
  for (std::size_t i = 0; i < text.size() && best > 0; ++i) {
    switch (fold(text[i])) {
      case 'c': test(i, 0); break;
      case 's': test(i, 1); break;
      case 'b': test(i, 2); break;
      case 'm': test(i, 3); test(i, 7); break;
      case 'l': test(i, 4); break;
      case 'o': test(i, 5); test(i, 6); break;
      case 't': test(i, 8); test(i, 9); break;
      case 'd': test(i, 10); break;
      case 'i': test(i, 11); break;
      default: break;
    }
  }
  out.word = best;
  // The edges of the part are kept for the combiner: a part "model load" followed by "failed"
  // holds the phrase in neither, yet together they count as "load failed".
  out.startsWithFailed = matchAt(text, 0, "failed");
  // The size test comes first because the unsigned subtraction would wrap for texts under four
  // bytes.
  out.endsWithLoad = text.size() >= 4 && matchAt(text, text.size() - 4, "load");
}

}  // namespace

PartScan scanPart(std::string_view text) {
  PartScan scan;
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    scanAscii(text, scan);
  } else {
    const std::string lowered = platform::foundation::lowercased(text);
    scanAscii(lowered, scan);
  }
  scan.thermal = fleet_text::containsAsciiInsensitive(text, "thermal");
  return scan;
}

std::optional<ErrorCategory> ErrorWordCombiner::result() const {
  // Still 255 when no part was added or none held an error word.
  if (best_ >= std::size(kErrorWords)) return std::nullopt;
  return kErrorWordCategories[best_];
}

}  // namespace skorvel::fleet
