#include "Platform/Services/FreeMemory.h"

#include <cstdlib>  // defines __GLIBC__, which the check below reads

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::services {

void returnFreeMemoryToSystem() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace platform::services
