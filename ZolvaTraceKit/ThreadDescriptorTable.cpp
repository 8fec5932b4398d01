#include "ZolvaTraceKit/ThreadDescriptorTable.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace zolva::tracekit::detail {

void ownDescriptorTable() noexcept {
#if defined(__linux__)
  (void)::unshare(CLONE_FILES);
#endif
}

}  // namespace zolva::tracekit::detail
