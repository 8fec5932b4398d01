/*
 * Compares two pictures of a window pixel by pixel, gathers the differences into a few runs, and
 * passes them on as reports. The two switches and the current recording are function-local statics
 * shared by the whole process; the switches start from the environment and are overridden while a
 * Recording lives. Recordings form a stack through outer_: the innermost gets the reports, and
 * with none they are printed to standard error. A recording must therefore end before the one it
 * was made inside.
 */
#include "Platform/Host/PaintCheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::host {

namespace {

// Runs of differing pixels this close to a run already found belong to it.
constexpr int kNear = 8;
// A report names at most this many runs; the rest are counted in the last.
constexpr std::size_t kMostRuns = 8;

std::string hex(QRgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", c & 0xffffffu);
  return text;
}

}  // namespace

std::string PaintMismatch::description() const {
  return "paint check: " + (window.empty() ? std::string("a window") : "\"" + window + "\"") + " shows " +
         std::to_string(pixels) + " pixels unlike its " + (against == Repaint::fresh ? "fresh" : "whole") + " repaint in " + std::to_string(area.width()) + "x" +
         std::to_string(area.height()) + " at " + std::to_string(area.x()) + "," + std::to_string(area.y()) +
         " (the first at " + std::to_string(first.x()) + "," + std::to_string(first.y()) + ": " + hex(shown) +
         " for " + hex(whole) + "), painted by " + (views.empty() ? std::string("an unknown view") : views);
}

std::vector<PaintMismatch> differingPixels(const QImage& shown, const QImage& whole, const QRegion& pending,
                                           const std::function<std::string(QPoint)>& viewsAt, int levels) {
  std::vector<PaintMismatch> runs;
  if (shown.size() != whole.size()) return runs;
  // A window shows the colour channels of its picture as they are, premultiplied or not.
  auto channels = [](const QImage& i) {
    const auto f = i.format();
    const bool asIs = f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
    // Whatever the format, the result has 32 bits a pixel, which the QRgb row pointers below
    // depend on.
    return asIs ? i : i.convertToFormat(QImage::Format_RGB32);
  };
  const QImage a = channels(shown);
  const QImage b = channels(whole);
  for (int y = 0; y < a.height(); ++y) {
    const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    // A quick way past equal rows. It compares alpha too, so a row that differs only there goes on
    // to the pixel loop, where the mask drops it.
    if (std::memcmp(rowA, rowB, std::size_t(a.width()) * sizeof(QRgb)) == 0) continue;
    for (int x = 0; x < a.width(); ++x) {
      if (((rowA[x] ^ rowB[x]) & 0xffffffu) == 0 || pending.contains(QPoint(x, y))) continue;
      if (levels > 0 && std::abs(qRed(rowA[x]) - qRed(rowB[x])) <= levels && std::abs(qGreen(rowA[x]) - qGreen(rowB[x])) <= levels &&
          std::abs(qBlue(rowA[x]) - qBlue(rowB[x])) <= levels)
        continue;
      PaintMismatch* run = nullptr;
      // Nearness is measured from the run's bounds, which grow as it takes in pixels: a run
      // holding only x = 10 takes in x = 18 on that row but not x = 19. When several runs are
      // near, the last one gets the pixel.
      for (auto& r : runs)
        if (r.area.adjusted(-kNear, -kNear, kNear, kNear).contains(x, y)) run = &r;
      if (!run && runs.size() == kMostRuns) run = &runs.back();
      if (!run) {
        runs.push_back(PaintMismatch{{}, QRect(x, y, 1, 1), 0, QPoint(x, y), rowA[x], rowB[x], {}});
        run = &runs.back();
      }
      run->area |= QRect(x, y, 1, 1);
      ++run->pixels;
    }
  }
  // Asked once a run, after the scan, and only at the run's first pixel.
  if (viewsAt)
    for (auto& r : runs) r.views = viewsAt(r.first);
  return runs;
}

namespace {

bool variableIs(const char* value) {
  const char* set = std::getenv("SKORVEL_PAINT_CHECK");
  return set != nullptr && std::strcmp(set, value) == 0;
}

}  // namespace

bool& PaintCheck::on() {
  // Read at the first call; a later change of the environment has no effect.
  static bool value = variableIs("1") || variableIs("fresh");
  return value;
}

bool& PaintCheck::fresh() {
  static bool value = variableIs("fresh");
  return value;
}

PaintCheck::Recording*& PaintCheck::recording() {
  static Recording* current = nullptr;
  return current;
}

void PaintCheck::report(const std::vector<PaintMismatch>& mismatches) {
  if (Recording* r = recording()) {
    r->mismatches_.insert(r->mismatches_.end(), mismatches.begin(), mismatches.end());
    return;
  }
  for (const auto& m : mismatches) std::fprintf(stderr, "%s\n", m.description().c_str());
}

void PaintCheck::keepPictures(const QImage& shown, const QImage& repaint, Repaint against) {
  static const char* folder = std::getenv("SKORVEL_PAINT_CHECK_DIR");
  static int kept = 0;
  if (folder == nullptr || *folder == '\0') return;
  // Both pictures of a call share one number, counted from 1 across the process, so later pairs do
  // not overwrite earlier ones of the same process.
  const std::string stem = std::string(folder) + "/" + std::to_string(++kept);
  shown.save(QString::fromStdString(stem + "-shown.png"));
  repaint.save(QString::fromStdString(stem + (against == Repaint::fresh ? "-fresh.png" : "-whole.png")));
}

// The old values are saved in the initializers, before the body overwrites them. A whole recording
// inside a fresh one turns the fresh repaint off until it ends.
PaintCheck::Recording::Recording(Repaint deepest) : outer_(recording()), wasOn_(on()), wasFresh_(fresh()) {
  recording() = this;
  on() = true;
  fresh() = deepest == Repaint::fresh;
}

PaintCheck::Recording::~Recording() {
  recording() = outer_;
  on() = wasOn_;
  fresh() = wasFresh_;
}

std::string PaintCheck::Recording::take() {
  std::string text;
  for (const auto& m : mismatches_) text += m.description() + "\n";
  mismatches_.clear();
  return text;
}

}  // namespace platform::host
