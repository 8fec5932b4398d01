/*
 * Builds a single-quoted shell word in one pass.
 */
#include "Platform/Foundation/ShellQuote.h"

namespace platform::foundation {

std::string shellQuoted(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // Closes the quotes, adds an escaped quote, reopens: a'b becomes 'a'\''b'.
    if (c == '\'') out += "'\\''";
    else out.push_back(c);
  }
  out.push_back('\'');
  return out;
}

}  // namespace platform::foundation
