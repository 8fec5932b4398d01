#pragma once

namespace zolva::tracekit::detail {

// Gives the calling thread a descriptor table of its own, holding only the standard streams and
// `keep` (when not negative) of the process's descriptors. Threads that open, read and close many
// small files at once otherwise share one table: each open and close takes its lock, and each read
// counts a reference on the file that every other thread's reads touch too. The other descriptors
// are let go in this table alone, so that a socket or file the process closes meanwhile is not held
// open by the thread. Only for a thread that ends with its work: descriptors it opens afterwards
// are not seen by the rest of the process. Where the system offers neither, the thread keeps the
// shared table. Returns whether it has a table of its own.
bool ownDescriptorTable(int keep) noexcept;

}  // namespace zolva::tracekit::detail
