/*
 * Turns a QImage into PNG bytes held in memory. encodePng hands writeRows a band reader and an
 * output string; writeRows asks the reader for one row at a time, and libpng pushes its compressed
 * output through append onto the string. A failure in either direction jumps back into writeRows,
 * which returns false, and the caller then gets nothing instead of a partial file.
 */
#include "tools/snapshot/SnapshotPng.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <new>

namespace skorvel::snapshot {

namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  try {
    out->append(reinterpret_cast<const char*>(data), size);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void flush(png_structp) {}

// The rows of `image` from `first` on, as straight RGBA bytes: converted a band at a time, so the
// picture is never held twice.
class RgbaBands {
 public:
  explicit RgbaBands(const QImage& image) : image_(image) {}
  bool ok() const { return ok_; }
  // The returned pointer aims into the current band, so it holds only until a call loads another
  // one. For a 70-row image read from the top, rows 0, 32 and 64 each trigger a conversion, the
  // last of just 6 rows.
  const uchar* row(int y) {
    if (band_.isNull() || y < first_ || y >= first_ + band_.height()) {
      first_ = y;
      band_ = image_.copy(0, y, image_.width(), std::min(kRows, image_.height() - y)).convertToFormat(QImage::Format_RGBA8888);
      ok_ = ok_ && !band_.isNull();
      if (band_.isNull()) return nullptr;
    }
    return band_.constScanLine(y - first_);
  }

 private:
  static constexpr int kRows = 32;
  const QImage& image_;
  QImage band_;
  int first_ = 0;
  bool ok_ = true;
};

// Only plain values live here: libpng reports an error by jumping back to the setjmp.
bool writeRows(int width, int height, RgbaBands* rows, std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // An error raised in any libpng call below lands here a second time, with setjmp returning
  // non-zero, so this one branch releases the structs for them all.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, out, append, flush);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uchar* row = rows->row(y);
    if (!row) png_error(png, "could not convert a row");
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::optional<std::string> encodePng(const QImage& image) {
  if (image.isNull()) return std::nullopt;
  RgbaBands rows(image);
  std::string out;
  if (!writeRows(image.width(), image.height(), &rows, &out) || !rows.ok()) return std::nullopt;
  return out;
}

}  // namespace skorvel::snapshot
