/*
 * Keeps secrets in a map and mirrors them to the desktop's keyring through libsecret for as long
 * as that works. A read asks the keyring at most once for a key and then answers from the map.
 * Writes and removals change the map first, so this run sees them even when the keyring fails. The
 * keyring calls block the caller.
 */
#include "engine/io/credential_store.h"

#include <libsecret/secret.h>

#include "engine/core/log.h"

namespace engine::io {
namespace {

// Items are found by the schema's name and both attributes, so changing any of these loses sight
// of secrets already stored.
const SecretSchema kSchema = {
    "org.glimmock.Credential",
    SECRET_SCHEMA_NONE,
    {{"scope", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"key", SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

/// Reports and frees the error of a keyring call, if there was one.
bool Succeeded(GError* error) {
    if (!error) return true;
    Log::Warning("No keyring is available, so sign-in details last for this run only: {}", error->message);
    g_error_free(error);
    return false;
}

}  // namespace

CredentialStore::CredentialStore(std::string scope, bool use_keyring)
    : scope_(std::move(scope)), use_keyring_(use_keyring) {}

std::string CredentialStore::Get(const std::string& key) {
    // A new key gets an empty entry at once, so a key that the keyring lacks is not looked up
    // again.
    const auto [entry, is_new] = known_.try_emplace(key);
    if (is_new && use_keyring_) {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(&kSchema, nullptr, &error, "scope", scope_.c_str(), "key",
                                                    key.c_str(), nullptr);
        if (secret) entry->second = secret;
        secret_password_free(secret);
        // Finding nothing sets no error, so a missing secret does not turn the keyring off.
        use_keyring_ = Succeeded(error);
    }
    return entry->second;
}

void CredentialStore::Set(const std::string& key, const std::string& secret) {
    if (secret.empty()) return Remove(key);
    known_[key] = secret;
    if (!use_keyring_) return;
    GError* error = nullptr;
    const std::string label = "Glimmock " + key;
    secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                               &error, "scope", scope_.c_str(), "key", key.c_str(), nullptr);
    use_keyring_ = Succeeded(error);
}

void CredentialStore::Remove(const std::string& key) {
    // Emptied and not erased, so that the next Get answers from the map without another look-up.
    known_[key].clear();
    if (!use_keyring_) return;
    GError* error = nullptr;
    secret_password_clear_sync(&kSchema, nullptr, &error, "scope", scope_.c_str(), "key", key.c_str(),
                               nullptr);
    use_keyring_ = Succeeded(error);
}

}  // namespace engine::io
