#pragma once

namespace zolva::tracekit::detail {

// Gives the calling thread a descriptor table of its own, a copy of the process's. Threads that
// open, read and close many small files at once otherwise share one table: each open and close
// takes its lock, and each read counts a reference on the file that every other thread's reads
// touch too. Only for a thread that ends with its work: descriptors it opens afterwards are not
// seen by the rest of the process. Where the system refuses, the thread keeps the shared table.
void ownDescriptorTable() noexcept;

}  // namespace zolva::tracekit::detail
