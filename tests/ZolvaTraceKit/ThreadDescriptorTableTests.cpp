#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

#include "ZolvaTraceKit/ThreadDescriptorTable.h"

using namespace zolva::tracekit;

namespace {

bool isOpenHere(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

// A thread with a table of its own keeps the descriptor it was told to and the standard streams,
// holds none of the process's others (a socket the process closes meanwhile is not kept open by
// it), and what it opens stays its own and goes with it. The process's table is left as it was.
TEST(ThreadDescriptorTable, AThreadsTableHoldsWhatItKeepsAndWhatItOpens) {
  const int kept = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int other = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(kept, 0);
  ASSERT_GE(other, 0);
  const std::filesystem::path mine = std::filesystem::temp_directory_path() / ("own-table-" + std::to_string(::getpid()));
  bool own = false, sawKept = false, sawOther = true, sawStderr = false;
  int opened = -1;
  std::thread([&] {
    own = detail::ownDescriptorTable(kept);
    sawKept = isOpenHere(kept);
    sawOther = isOpenHere(other);
    sawStderr = isOpenHere(STDERR_FILENO);
    opened = ::open(mine.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  }).join();
  struct stat made {};
  ASSERT_EQ(::stat(mine.c_str(), &made), 0);
  std::filesystem::remove(mine);
  if (!own) GTEST_SKIP() << "no close_range or unshare here";
  EXPECT_TRUE(sawKept);
  EXPECT_FALSE(sawOther);
  EXPECT_TRUE(sawStderr);
  ASSERT_GE(opened, 0);
  EXPECT_TRUE(isOpenHere(kept));
  EXPECT_TRUE(isOpenHere(other));
  // The number the thread got names nothing here, or something else.
  struct stat here {};
  if (::fstat(opened, &here) == 0) EXPECT_FALSE(here.st_dev == made.st_dev && here.st_ino == made.st_ino);
  ::close(kept);
  ::close(other);
}
