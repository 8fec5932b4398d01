#include "ZolvaTraceKit/ThreadDescriptorTable.h"

#if defined(__linux__)
#include <sched.h>
#include <unistd.h>
#endif

namespace zolva::tracekit::detail {

bool ownDescriptorTable(int keep) noexcept {
#if defined(__linux__)
  // Letting go of the others needs close_range; asked for a range that holds nothing, it says
  // whether the system has it before the table is split.
  if (::close_range(~0U, ~0U, 0) != 0) return false;
  if (::unshare(CLONE_FILES) != 0) return false;
  constexpr unsigned kFirst = 3;  // after the standard streams
  if (keep < 0 || static_cast<unsigned>(keep) < kFirst) {
    (void)::close_range(kFirst, ~0U, 0);
  } else {
    if (static_cast<unsigned>(keep) > kFirst) (void)::close_range(kFirst, static_cast<unsigned>(keep) - 1, 0);
    (void)::close_range(static_cast<unsigned>(keep) + 1, ~0U, 0);
  }
  return true;
#else
  (void)keep;
  return false;
#endif
}

}  // namespace zolva::tracekit::detail
