#pragma once

namespace platform::services {

// Hands the pages the allocator holds free back to the system. glibc keeps what each thread freed
// in an arena of that thread's, so a process whose many threads allocate in bursts stays at its
// high-water mark unless asked; elsewhere this does nothing. Costs a walk of the arenas: call it
// after bursts, not per allocation.
void returnFreeMemoryToSystem();

}  // namespace platform::services
