#include "Skorvel/Theme/Zolva.h"

#include <cstdint>

namespace skorvel::Zolva::Color {

C chartColor(std::string_view name) {
  std::uint64_t h = 0;
  for (unsigned char byte : name) h = (h + byte) * 31u;  // wraps modulo 2^64 by design
  return chart[h % chart.size()];
}

}  // namespace skorvel::Zolva::Color
