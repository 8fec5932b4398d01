#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "ZolvaTraceKit/ThreadDescriptorTable.h"

using namespace zolva::tracekit;

namespace {

bool isOpenHere(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

// A thread with a table of its own still reaches what the process had open before, while what it
// opens and closes afterwards stays its own, and goes with it.
TEST(ThreadDescriptorTable, AThreadsOwnDescriptorsStayItsOwn) {
  const int before = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(before, 0);
  int opened = -1;
  bool sawBefore = false;
  std::thread([&] {
    detail::ownDescriptorTable();
    sawBefore = isOpenHere(before);
    opened = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  }).join();
  EXPECT_TRUE(sawBefore);
  ASSERT_GE(opened, 0);
  // Descriptors are numbered lowest first, so the thread's is one this table does not hold.
  if (opened != before) EXPECT_FALSE(isOpenHere(opened));
  EXPECT_TRUE(isOpenHere(before));
  ::close(before);
}
