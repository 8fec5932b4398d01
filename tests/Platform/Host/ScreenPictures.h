// What an X display shows where one of its windows stands, beside that window's own picture: both
// read from the server at once, for checks that a window is on the screen as it drew itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skorvel::test {

struct WindowPictures {
  int x = 0;  // where the window stands on the screen, clipped to it
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> screen;  // the root window's pixels there (0xRRGGBB, row by row)
  std::vector<std::uint32_t> own;     // the window's own pixels

  // How many pixels of the screen differ from the window's own.
  std::size_t differing() const;
  // Whether the window's own picture holds more than one colour (it drew something).
  bool ownHasContent() const;
};

// The pictures of the window `id` (decimal or 0x hex) on $DISPLAY; nothing when the display does
// not answer or the window is gone or not on show.
std::optional<WindowPictures> windowPictures(const std::string& id);

}  // namespace skorvel::test
