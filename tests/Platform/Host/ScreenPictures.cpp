/*
 * Reads a window's pixels twice from the X server, once from the root window where it stands and
 * once from the window itself, so the two can be compared. windowPictures() parses the id, clips
 * the window to the screen, takes both images under one server grab and turns them into plain
 * colour rows. Each step that fails ends in an empty result. WindowPictures then counts differing
 * pixels and tells whether the window drew anything.
 */
#include "tests/Platform/Host/ScreenPictures.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace skorvel::test {
namespace {

// A window may go between two requests (a tooltip hiding); its error then means "nothing", not an exit.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
struct ImageDestroyer {
  void operator()(XImage* i) const { XDestroyImage(i); }
};
using Image = std::unique_ptr<XImage, ImageDestroyer>;

std::vector<std::uint32_t> pixelsOf(XImage& image, int width, int height) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // XGetPixel also returns whatever the bits above the colour hold; these can differ between the
    // two images, so only the low 24 are kept.
    for (int x = 0; x < width; ++x) pixels.push_back(static_cast<std::uint32_t>(XGetPixel(&image, x, y) & 0xffffff));
  }
  return pixels;
}

}  // namespace

std::size_t WindowPictures::differing() const {
  std::size_t count = 0;
  for (std::size_t i = 0; i < std::min(screen.size(), own.size()); ++i) count += screen[i] != own[i] ? 1 : 0;
  // Pixels that only one picture has count as different: sizes 4 and 6 with the first four equal
  // give 2.
  return count + (screen.size() > own.size() ? screen.size() - own.size() : own.size() - screen.size());
}

bool WindowPictures::ownHasContent() const {
  // On an empty picture any_of never calls the lambda, so front() is not reached and the answer is
  // false.
  return std::any_of(own.begin(), own.end(), [&](std::uint32_t p) { return p != own.front(); });
}

std::optional<WindowPictures> windowPictures(const std::string& id) {
  char* end = nullptr;
  // Base 0 lets strtoul take both forms: "0x1f" and "31" give the same window. An id with no
  // digits leaves end at its start.
  const unsigned long window = std::strtoul(id.c_str(), &end, 0);
  if (window == 0 || end == id.c_str()) return std::nullopt;
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return std::nullopt;
  // Xlib's default handler ends the process on a request error. The handler set here holds for the
  // whole process, not just this display.
  XSetErrorHandler(ignoreErrors);
  Display* d = display.get();
  const Window root = DefaultRootWindow(d);
  XWindowAttributes attributes{};
  // The server can only give the pixels of a window that is viewable, meaning that it and its
  // ancestors are mapped.
  if (!XGetWindowAttributes(d, window, &attributes) || attributes.map_state != IsViewable) return std::nullopt;
  int rootX = 0;
  int rootY = 0;
  Window child = 0;
  // Attributes give a position relative to the parent, which may be a window manager's frame, so
  // the window's origin is translated to root coordinates.
  if (!XTranslateCoordinates(d, window, root, 0, 0, &rootX, &rootY, &child)) return std::nullopt;
  // Only the part on the screen has a screen picture.
  const int left = std::max(rootX, 0);
  const int top = std::max(rootY, 0);
  const int right = std::min(rootX + attributes.width, DisplayWidth(d, DefaultScreen(d)));
  const int bottom = std::min(rootY + attributes.height, DisplayHeight(d, DefaultScreen(d)));
  if (right <= left || bottom <= top) return std::nullopt;
  WindowPictures pictures;
  pictures.x = left;
  pictures.y = top;
  pictures.width = right - left;
  pictures.height = bottom - top;
  // The server answers both before it handles anything else of ours, so they show one moment.
  XGrabServer(d);
  Image screen(XGetImage(d, root, left, top, static_cast<unsigned>(pictures.width),
                         static_cast<unsigned>(pictures.height), AllPlanes, ZPixmap));
  // The same area in the window's own coordinates: with rootX at -10, left is 0 and the window is
  // read from its column 10.
  Image own(XGetImage(d, window, left - rootX, top - rootY, static_cast<unsigned>(pictures.width),
                      static_cast<unsigned>(pictures.height), AllPlanes, ZPixmap));
  // Released before the results are looked at, so that a failed image does not return with the
  // server still grabbed.
  XUngrabServer(d);
  // The ungrab may still wait in Xlib's buffer; this sends it, so other clients are not held up
  // while the pixels are converted.
  XSync(d, False);
  if (!screen || !own) return std::nullopt;
  pictures.screen = pixelsOf(*screen, pictures.width, pictures.height);
  pictures.own = pixelsOf(*own, pictures.width, pictures.height);
  return pictures;
}

}  // namespace skorvel::test
