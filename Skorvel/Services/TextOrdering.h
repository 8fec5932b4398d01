#pragma once

// Orders display texts the way lists of names are shown: case-insensitive, canonical Unicode order,
// with a final byte comparison so that texts differing only in case still sort deterministically.

#include <string_view>

namespace skorvel {

/// <0, 0 or >0 comparing the lower-cased canonical forms (ASCII texts compare without allocating).
int caseInsensitiveCompare(std::string_view a, std::string_view b);

/// caseInsensitiveCompare, then plain byte order as the tie-break: a strict total order.
bool caseInsensitiveLess(std::string_view a, std::string_view b);

}  // namespace skorvel
