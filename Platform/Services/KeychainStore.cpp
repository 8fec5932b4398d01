/*
 * Keeps each secret as a libsecret item identified by its service and account attributes. Every
 * operation first makes sure there is a session bus, then builds an attribute table, makes a
 * blocking libsecret call, and turns any GError into a SecureStoreError. The calling thread waits
 * until the keyring service has answered.
 */
#include "Platform/Services/KeychainStore.h"

#include <libsecret/secret.h>

#include <string>

namespace platform::services {

namespace {

const SecretSchema* schema() {
    // Built once. The attributes left zeroed by `s{}` end the list. With these flags the schema
    // name takes part in matching, so changing it would hide items already stored.
    static const SecretSchema value = [] {
        SecretSchema s{};
        s.name = "org.skorvel.GenericPassword";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &value;
}

// Takes ownership of the error and frees it. `status` holds the raw code, whose meaning depends on
// the error's domain.
SecureStoreError fromGError(GError* error) {
    SecureStoreError result;
    result.status = error->code;
    if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR) {
        result.kind = SecureStoreError::Kind::unavailable;
    } else if (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED) {
        result.kind = SecureStoreError::Kind::locked;
    } else {
        result.kind = SecureStoreError::Kind::failed;
    }
    g_error_free(error);
    return result;
}

// The table only borrows the strings and has no free functions, so both arguments must outlive it.
// The caller releases the table.
GHashTable* attributes(const std::string& service, const std::string& account) {
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(table, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
    g_hash_table_insert(table, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
    return table;
}

// Without a session bus (a plain X session, xvfb-run) D-Bus would "autolaunch" one: a bus daemon
// and a keyring daemon that outlive the program. No bus is taken as no secure store instead.
bool hasSessionBus() {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // An address such as "unix:path=/run/user/1000/bus" passes; a failed lookup or one starting
    // with "autolaunch:" does not.
    const bool found = address != nullptr && !g_str_has_prefix(address, "autolaunch:");
    g_free(address);
    return found;
}

SecureStoreError noSessionBus() {
    SecureStoreError result;
    result.kind = SecureStoreError::Kind::unavailable;
    return result;
}

}  // namespace

std::expected<std::optional<SecureBytes>, SecureStoreError> KeychainStore::readData(const std::string& account) {
    if (!hasSessionBus()) return std::unexpected(noSessionBus());
    GError* error = nullptr;
    GHashTable* query = attributes(service_, account);
    SecretValue* value = secret_password_lookupv_binary_sync(schema(), query, nullptr, &error);
    g_hash_table_unref(query);
    // Checked before the null test, because a null value means "no such item" only when no error
    // was set.
    if (error != nullptr) return std::unexpected(fromGError(error));
    if (value == nullptr) return std::optional<SecureBytes>();
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    // Copied out, since the bytes belong to `value` and go away with the unref below.
    SecureBytes data(reinterpret_cast<const std::uint8_t*>(bytes), reinterpret_cast<const std::uint8_t*>(bytes) + length);
    secret_value_unref(value);
    return std::optional<SecureBytes>(std::move(data));
}

std::expected<void, SecureStoreError> KeychainStore::writeData(const SecureBytes& data, const std::string& account) {
    if (!hasSessionBus()) return std::unexpected(noSessionBus());
    GError* error = nullptr;
    // The explicit length lets secrets contain zero bytes.
    SecretValue* value = secret_value_new(reinterpret_cast<const gchar*>(data.data()), static_cast<gssize>(data.size()),
                                          "application/octet-stream");
    // Service "mail" and account "home" give "mail (home)", a text for people; lookups go by the
    // attributes alone.
    const std::string label = service_ + " (" + account + ")";
    GHashTable* query = attributes(service_, account);
    // Storing with the same attributes replaces the existing item.
    secret_password_storev_binary_sync(schema(), query, SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr,
                                       &error);
    // Both are released before the error check, so the failure path leaks neither.
    g_hash_table_unref(query);
    secret_value_unref(value);
    if (error != nullptr) return std::unexpected(fromGError(error));
    return {};
}

std::expected<void, SecureStoreError> KeychainStore::deleteData(const std::string& account) {
    if (!hasSessionBus()) return std::unexpected(noSessionBus());
    GError* error = nullptr;
    GHashTable* query = attributes(service_, account);
    secret_password_clearv_sync(schema(), query, nullptr, &error);  // false without error: nothing to delete
    g_hash_table_unref(query);
    if (error != nullptr) return std::unexpected(fromGError(error));
    return {};
}

}  // namespace platform::services
