#pragma once
// The general pasteboard (the system clipboard), plain text only.
#include <optional>
#include <string>

namespace platform::host {

class Pasteboard {
 public:
  static void clearContents();
  static void setString(const std::string& text);  // UTF-8
  static std::optional<std::string> string();      // nothing when it holds no text
};

}  // namespace platform::host
