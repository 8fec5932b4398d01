#pragma once
// The paint check. While it is on, every paint event of a window is followed by a whole repaint of
// the same state into a picture of its own, compared pixel for pixel with what the window's
// partial paints left in its backing store; what the content still has to paint is left out. Each
// run of differing pixels is reported with where it lies and which views paint there. While it is
// off it costs a paint event one test of a flag.
//
// The whole repaint reuses what the content keeps between paints (its layouts, kept pictures), so a
// picture made from a stale layout is the same in both. The fresh check compares the window's
// picture with a second repaint too, made from the content laid out afresh with every kept picture
// made anew: a layout left behind by what it shows shows there.
//
// A run of the application turns it on with SKORVEL_PAINT_CHECK=1 in its environment, the fresh
// check with it as well with SKORVEL_PAINT_CHECK=fresh: the reports go to standard error (and the
// pictures to SKORVEL_PAINT_CHECK_DIR, when set). A test records them with PaintCheck::Recording.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <functional>
#include <string>
#include <vector>

namespace platform::host {

// What a window's picture is compared with.
enum class Repaint {
  whole,  // the same state painted whole, as the content keeps it
  fresh,  // the same state laid out afresh and painted whole, nothing kept
};

// Pixels of a window that differ from its whole repaint, near one another.
struct PaintMismatch {
  std::string window;  // the window's title
  QRect area;          // bounds of the differing pixels, in device pixels of the content
  int pixels = 0;      // how many differ
  QPoint first;        // the first in reading order, in device pixels
  QRgb shown = 0;      // what the window shows there
  QRgb whole = 0;      // what the whole repaint has there
  std::string views;   // the views that paint there
  Repaint against = Repaint::whole;
  std::string description() const;
};

// The runs of differing pixels between a window's picture and its whole repaint (both of one
// size; alpha aside, since a window shows none), leaving out `pending` (what the content has yet
// to paint). `viewsAt` names the views at a device pixel. A pixel whose channels are each at most
// `levels` apart counts as the same.
std::vector<PaintMismatch> differingPixels(const QImage& shown, const QImage& whole, const QRegion& pending,
                                           const std::function<std::string(QPoint)>& viewsAt, int levels = 0);

// How far apart a fresh repaint's pixels may be from the window's: a kept picture laid over blends
// its translucent pixels a level apart from its content painted in place, and pictures nest.
inline constexpr int kFreshRepaintLevels = 2;

class PaintCheck {
 public:
  static bool isOn() { return on(); }
  // Whether the fresh repaint is compared too (only while the check is on).
  static bool isFresh() { return fresh(); }
  static void report(const std::vector<PaintMismatch>& mismatches);
  // With SKORVEL_PAINT_CHECK_DIR naming a folder, a mismatching paint's two pictures go there as
  // N-shown.png and N-whole.png (N-fresh.png), for a developer to look at.
  static void keepPictures(const QImage& shown, const QImage& repaint, Repaint against = Repaint::whole);

  // While it lives the check is on, with the fresh repaint compared too when `deepest` is fresh,
  // and what the windows report is kept here, not printed.
  class Recording {
   public:
    explicit Recording(Repaint deepest = Repaint::whole);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    const std::vector<PaintMismatch>& mismatches() const { return mismatches_; }
    // The reports so far as one text (empty when there are none), and forgets them.
    std::string take();

   private:
    friend class PaintCheck;
    std::vector<PaintMismatch> mismatches_;
    Recording* outer_ = nullptr;
    bool wasOn_ = false;
    bool wasFresh_ = false;
  };

 private:
  static bool& on();
  static bool& fresh();
  static Recording*& recording();
};

}  // namespace platform::host
