/*
 * Holds every SecureStoring back-end to one contract, checkContract(), run first on the in-memory
 * store and then on the keychain store if a Secret Service can be reached. Results have two
 * layers: the outer one says whether the call worked, the inner one whether an item exists.
 */
#include "Platform/Services/InMemorySecureStore.h"
#include "Platform/Services/KeychainStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

using namespace platform::services;

namespace {

SecureBytes bytes(std::string_view text) { return SecureBytes(text.begin(), text.end()); }

// The same contract for every back-end.
void checkContract(SecureStoring& store) {
    const std::string account = "appSessionSnapshot";
    auto missing = store.readData(account);
    // A missing item is a success without a value, not an error.
    ASSERT_TRUE(missing) << description(missing.error());
    EXPECT_FALSE(missing->has_value());

    ASSERT_TRUE(store.deleteData(account)) << "deleting a missing item succeeds";

    ASSERT_TRUE(store.writeData(bytes("first"), account));
    ASSERT_TRUE(store.writeData(bytes("second"), account)) << "a write replaces the value";
    auto read = store.readData(account);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->has_value());
    EXPECT_EQ(**read, bytes("second"));

    // Zero bytes at the start and in the middle would expose a back-end that treats values as C
    // strings.
    const SecureBytes binary{0x00, 0xff, 0x10, 0x00, 0x7f};
    ASSERT_TRUE(store.writeData(binary, "openClawGatewayBearerToken"));
    EXPECT_EQ(**store.readData("openClawGatewayBearerToken"), binary);
    EXPECT_EQ(**store.readData(account), bytes("second")) << "accounts are separate";

    // An empty value must remain distinct from a missing item.
    ASSERT_TRUE(store.writeData(SecureBytes{}, "empty"));
    auto empty = store.readData("empty");
    ASSERT_TRUE(empty);
    ASSERT_TRUE(empty->has_value());
    EXPECT_TRUE((*empty)->empty());

    // Also removes what the contract wrote, which matters for a store that outlives the process.
    for (const char* name : {"appSessionSnapshot", "openClawGatewayBearerToken", "empty"}) {
        ASSERT_TRUE(store.deleteData(name));
        auto gone = store.readData(name);
        ASSERT_TRUE(gone);
        EXPECT_FALSE(gone->has_value());
    }
}

}  // namespace

TEST(SecureStoreTests, InMemoryStoreContract) {
    InMemorySecureStore store("com.skorvel.tests");
    checkContract(store);
    EXPECT_EQ(store.service(), "com.skorvel.tests");
}

TEST(SecureStoreTests, KeychainStoreContractAgainstTheSecretService) {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
        GTEST_SKIP() << "no session D-Bus, so no Secret Service to test against (.ci/run starts a session bus "
                        "with gnome-keyring)";
    }
    // A service name of its own, so nothing the user keeps is touched.
    const std::string service = "org.skorvel.tests." + std::to_string(::getpid());
    KeychainStore store(service);
    // A bus can exist without a Secret Service on it, so a read finds out. Only `unavailable`
    // skips the test; another error fails it below.
    auto probe = store.readData("probe");
    if (!probe && probe.error().kind == SecureStoreError::Kind::unavailable) {
        GTEST_SKIP() << "the session D-Bus has no Secret Service (" << description(probe.error())
                     << "); .ci/run starts gnome-keyring";
    }
    ASSERT_TRUE(probe) << description(probe.error()) << " status " << probe.error().status;
    checkContract(store);

    KeychainStore other(service + ".other");
    ASSERT_TRUE(store.writeData(bytes("mine"), "shared"));
    auto fromOther = other.readData("shared");
    ASSERT_TRUE(fromOther);
    EXPECT_FALSE(fromOther->has_value()) << "services are separate";
    // Removed by hand, since this item was written after checkContract() had tidied up.
    ASSERT_TRUE(store.deleteData("shared"));
}

TEST(SecureStoreTests, ErrorTextsAreFixed) {
    // The status number, 2 here, does not appear in the text.
    EXPECT_EQ(description(SecureStoreError{SecureStoreError::Kind::locked, 2}), "The secure store is locked.");
}
