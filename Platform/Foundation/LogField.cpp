/*
 * Escapes byte by byte in one pass; doubling backslashes keeps a literal "\n" in the input
 * distinct from an escaped line feed.
 */
#include "Platform/Foundation/LogField.h"

namespace platform::foundation {

std::string logLineField(std::string_view value) {
  std::string result;
  result.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '\n': result += "\\n"; break;
      case '\r': result += "\\r"; break;
      case '\\': result += "\\\\"; break;
      default: result += c;
    }
  }
  return result;
}

}  // namespace platform::foundation
