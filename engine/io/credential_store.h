#pragma once

#include <map>
#include <string>

namespace engine::io {

/// Passwords and tokens. They live in the desktop's keyring or, without one, in memory for this run only.
class CredentialStore {
public:
    /// Stores with different scopes do not see each other's secrets.
    CredentialStore(std::string scope, bool use_keyring);

    /// Empty when nothing is stored.
    std::string Get(const std::string& key);
    void Set(const std::string& key, const std::string& secret);
    void Remove(const std::string& key);

private:
    std::string scope_;
    bool use_keyring_;  ///< Cleared by the first failure, so that a missing keyring is reported once.
    std::map<std::string, std::string> known_;
};

}  // namespace engine::io
