/*
 * Rewords text written for macOS to suit the host: on Apple platforms it comes back as it is,
 * elsewhere a left-to-right scan swaps a few whole words and phrases.
 */
#include "Platform/Host/PlatformWords.h"

#include <array>
#include <utility>

namespace platform::host {

namespace {

bool isWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether `word` stands at `at` of `text` with no letter or digit joined to either end.
bool wholeWordAt(std::string_view text, std::size_t at, std::string_view word) {
  // Near the end of the text substr gives a shorter piece, which cannot equal the word.
  if (text.substr(at, word.size()) != word) return false;
  if (at > 0 && isWordCharacter(text[at - 1])) return false;
  const std::size_t end = at + word.size();
  return end >= text.size() || !isWordCharacter(text[end]);
}

}  // namespace

std::string platformWords(std::string_view macText) {
#ifdef __APPLE__
  return std::string(macText);
#else
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kWords{{
      {"Finder", "Files"},
      {"your Mac", "this computer"},
      {"macOS", "Linux"},
  }};
  std::string out;
  out.reserve(macText.size());
  std::size_t at = 0;
  while (at < macText.size()) {
    bool replaced = false;
    for (const auto& [mac, here] : kWords) {
      // "Finder." becomes "Files." while "Finders" stays. The scan goes on after the matched
      // words, so a replacement is not itself searched.
      if (wholeWordAt(macText, at, mac)) {
        out.append(here);
        at += mac.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out.push_back(macText[at++]);
  }
  return out;
#endif
}

// Gives back a view, not a copy: the text passed in must outlive it.
std::string_view platformText(std::string_view macText, std::string_view otherText) {
  return hostIsMacOS ? macText : otherText;
}

}  // namespace platform::host
