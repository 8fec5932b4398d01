#pragma once

// Drops the desktop system's window- and view-service chatter from a command-line tool's output,
// and recognises output made of nothing else.

#include <string>
#include <string_view>

namespace skorvel {

struct ProcessOutputSanitizer {
  // The trimmed lines that are neither blank nor benign, joined with "\n".
  static std::string sanitizedText(std::string_view text);
  // At least one non-blank line, and every non-blank line benign.
  static bool containsOnlyKnownBenignNoise(std::string_view standardOutput, std::string_view standardError);
  static bool isKnownBenignLine(std::string_view line);
};

}  // namespace skorvel
