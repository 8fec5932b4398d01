/*
 * Finds the highest-ranking error word and any mention of "thermal" in one piece of text, and
 * remembers the answer for short texts that come back. PartScanMemo::scan looks a text up by
 * content and calls scanPart on a miss; scanPart brings the text into a form that scanAscii can
 * fold byte by byte. The word travels as an index into kErrorWords, where a lower index is
 * stronger, and ErrorWordCombiner::result turns the winning index into a category. The word list,
 * the category list and the switch in scanAscii therefore share one numbering.
 */
#include "Skorvel/MissionControl/FleetModel/FleetTextScan.h"

#include "Platform/Foundation/Unicode.h"
#include "Skorvel/MissionControl/FleetModel/FleetText.h"

#include <cstring>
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

constexpr std::size_t kMemoCapacity = 4096;       // a power of two
// At most half the slots fill up, so a probe in PartScanMemo::scan meets a free one and its loop
// ends.
constexpr std::size_t kMemoLimit = kMemoCapacity / 2;
constexpr std::size_t kLongestMemoText = 128;     // longer texts are rare and cost their scan anyway

// Length and the first, middle and last eight bytes: constant time, and the keys and values of a
// fleet differ there. Collisions only cost a comparison.
std::uint64_t hashText(std::string_view text) {
  const std::size_t n = text.size();
  std::uint64_t head = 0;
  std::uint64_t middle = 0;
  std::uint64_t tail = 0;
  std::memcpy(&head, text.data(), n < 8 ? n : 8);
  // From 9 to 15 bytes the tail takes what follows the head, so nothing is read past the end: for
  // n = 12 it copies bytes 8 to 11.
  if (n > 8) std::memcpy(&tail, text.data() + (n >= 16 ? n - 8 : 8), n >= 16 ? 8 : n - 8);
  if (n > 24) std::memcpy(&middle, text.data() + n / 2 - 4, 8);
  std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^
                    (middle * 0xD6E8FEB86659FD93ull) ^ (n * 0x165667B19E3779F9ull);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h;
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds the text but not the word, which must already be in lower case.
bool matchAt(std::string_view text, std::size_t i, std::string_view word) {
  if (i + word.size() > text.size()) return false;
  for (std::size_t j = 0; j < word.size(); ++j) {
    if (fold(text[i + j]) != word[j]) return false;
  }
  return true;
}

void scanAscii(std::string_view text, PartScan& out) {
  std::uint8_t best = PartScan::kNoWord;
  auto test = [&](std::size_t i, std::uint8_t word) {
    if (word < best && matchAt(text, i, kErrorWords[word])) best = word;
  };
  // Index 0 outranks the rest, so finding it ends the scan. After a weaker hit the scan reads on,
  // since "blocked" late in the text still beats "timeout" at its start.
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
  out.startsWithFailed = matchAt(text, 0, "failed");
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
    // fold handles just A to Z, so other text is lower-cased whole before the byte comparison.
    const std::string lowered = platform::foundation::lowercased(text);
    scanAscii(lowered, scan);
  }
  scan.thermal = fleet_text::containsAsciiInsensitive(text, "thermal");
  return scan;
}

std::optional<ErrorCategory> ErrorWordCombiner::result() const {
  if (best_ >= std::size(kErrorWords)) return std::nullopt;
  return kErrorWordCategories[best_];
}

PartScanMemo::PartScanMemo() : table_(kMemoCapacity) {}

PartScan PartScanMemo::scan(std::string_view text) {
  // An empty view may hold a null pointer, which memcpy and memcmp must not get.
  if (text.empty() || text.size() > kLongestMemoText) return scanPart(text);
  std::size_t at = hashText(text) & (kMemoCapacity - 1);
  while (table_[at].used) {
    const Entry& entry = table_[at];
    if (entry.size == text.size() && std::memcmp(entry.data, text.data(), text.size()) == 0) return entry.scan;
    at = (at + 1) & (kMemoCapacity - 1);
  }
  const PartScan result = scanPart(text);
  // The probe has left at on a free slot. Once 2048 texts are stored, new ones are scanned each
  // time while the stored ones keep answering.
  if (count_ < kMemoLimit) {
    table_[at] = Entry{text.data(), static_cast<std::uint32_t>(text.size()), true, result};
    ++count_;
  }
  return result;
}

}  // namespace skorvel::fleet
