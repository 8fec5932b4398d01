// The local host name: the system's own, or a test's stand-in.
#include <gtest/gtest.h>

#include <unistd.h>

#include "Platform/Services/HostName.h"

namespace platform::services {
namespace {

TEST(HostName, IsTheSystemsUnlessReplaced) {
  char expected[256] = {};
  ASSERT_EQ(::gethostname(expected, sizeof expected - 1), 0);
  EXPECT_EQ(localHostName(), expected);
  setHostNameLookupForTesting([] { return std::string("studio.local"); });
  EXPECT_EQ(localHostName(), "studio.local");
  setHostNameLookupForTesting({});
  EXPECT_EQ(localHostName(), expected);
}

}  // namespace
}  // namespace platform::services
