// The session stores over a real secure store: in memory, and the Secret Service when one runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/KeychainStore.h"
#include "Skorvel/Auth/AppSessionStore.h"

using namespace skorvel;
namespace ps = platform::services;

namespace {

// Runs one shared check of the session store over different secure stores, so they must behave
// alike, and tests the plain memory store on its own. The check writes, reads and removes a
// session, and also plants a foreign value through the secure store directly. The Secret Service
// variant skips itself where no such service can be reached.
AppSessionSnapshot sample() {
  AppSessionSnapshot s;
  s.userID = "usr_1";
  s.email = "a@example.test";
  s.accessToken = "acc";
  s.refreshToken = "ref";
  s.expiresAt = 786'000'000.5;
  s.workspaces = {{"ws-a", "Alpha", "alpha", WorkspaceEntitlementTier::pro}};
  s.selectedWorkspaceID = "ws-a";
  return s;
}

// Expects a store it may clear: the first removal also shows that removing nothing is not an
// error. A read has two layers, the outer for failure and the inner for absence, so both are
// tested before unwrapping. The function returns void because ASSERT macros need that.
void checkStore(const std::shared_ptr<ps::SecureStoring>& secure) {
  KeychainAppSessionStore store(secure);
  ASSERT_TRUE(store.remove());  // nothing there: no error
  auto empty = store.read();
  ASSERT_TRUE(empty);
  EXPECT_FALSE(*empty);

  ASSERT_TRUE(store.write(sample()));
  auto back = store.read();
  ASSERT_TRUE(back && *back);
  EXPECT_EQ(**back, sample());

  // A foreign item fails the read and stays until it is replaced or removed.
  const std::string garbage = "not a session";
  // Bypasses the session store, so the item name must match the one it uses; otherwise the read
  // would find nothing instead of failing.
  ASSERT_TRUE(secure->writeData(ps::SecureBytes(garbage.begin(), garbage.end()), "appSessionSnapshot"));
  auto failed = store.read();
  ASSERT_FALSE(failed);
  EXPECT_TRUE(std::holds_alternative<JsonShapeError>(failed.error()));
  auto still = secure->readData("appSessionSnapshot");
  ASSERT_TRUE(still && *still);
  EXPECT_EQ(std::string((*still)->begin(), (*still)->end()), garbage);

  // Removal does not need a readable value, so it is the way out after a failed read.
  ASSERT_TRUE(store.remove());
  auto gone = store.read();
  ASSERT_TRUE(gone);
  EXPECT_FALSE(*gone);
}

TEST(AppSessionStore, OverTheInMemorySecureStore) { checkStore(std::make_shared<ps::InMemorySecureStore>("svc")); }

TEST(AppSessionStore, OverTheSecretService) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) GTEST_SKIP() << "no session D-Bus (.ci/run starts one)";
  // The process id in the service name keeps parallel runs from sharing items.
  auto secure = std::make_shared<ps::KeychainStore>("org.skorvel.tests.session." + std::to_string(::getpid()));
  // Only an unavailable service leads to a skip; other errors carry on into the check and fail
  // there.
  auto probe = secure->readData("probe");
  if (!probe && probe.error().kind == ps::SecureStoreError::Kind::unavailable)
    GTEST_SKIP() << "no Secret Service on the session bus (.ci/run starts gnome-keyring)";
  checkStore(secure);
}

TEST(AppSessionStore, DefaultIsInMemoryUnderTestsAndStartsEmpty) {
  auto store = KeychainAppSessionStore::makeDefault();
  // The cast proves which kind of store was chosen, so tests do not touch the user's real keyring
  // by default.
  EXPECT_NE(dynamic_cast<ps::InMemorySecureStore*>(&store->secureStore()), nullptr);
  EXPECT_EQ(KeychainAppSessionStore::defaultServiceName(), "com.zolva.Skorvel.session");
  auto empty = store->read();
  ASSERT_TRUE(empty);
  EXPECT_FALSE(*empty);
}

TEST(AppSessionStore, MemoryStore) {
  MemoryAppSessionStore store;
  EXPECT_FALSE(*store.read());
  ASSERT_TRUE(store.write(sample()));
  // Two dereferences: one for the result, one for the optional session inside.
  EXPECT_EQ(**store.read(), sample());
  ASSERT_TRUE(store.remove());
  EXPECT_FALSE(*store.read());
}

}  // namespace
