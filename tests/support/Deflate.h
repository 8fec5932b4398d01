#pragma once

// Compressed request bodies for the decoder and receiver tests and benchmarks.
#include <zlib.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace skorvel::test {

// windowBits: 31 gzip, 15 zlib-wrapped, -15 raw DEFLATE.
inline std::string deflated(std::string_view data, int windowBits) {
  z_stream s{};
  if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string out(deflateBound(&s, data.size()) + 64, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&s, Z_FINISH);
  deflateEnd(&s);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate");
  out.resize(s.total_out);
  return out;
}

}  // namespace skorvel::test
