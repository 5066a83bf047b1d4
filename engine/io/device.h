#pragma once

#include <string>

#include "engine/io/credential_store.h"
#include "engine/io/files.h"
#include "engine/io/http_client.h"
#include "engine/io/settings.h"

namespace engine::io {

struct DeviceOptions {
    std::string data_dir;      ///< Created when missing.
    bool use_keyring = false;  ///< Off by default, so that no test touches the user's keyring.
};

/// The folder `app_name` in the user's XDG data folder.
std::string DefaultDataDir(const std::string& app_name);

/// What the machine offers the game. The program or a test constructs one, which is current while it lives.
class Device {
public:
    /// Throws IoError when the data folder cannot be created, or another copy of the program uses it: the
    /// settings, the launcher's file store and the local server's players are each written by one copy.
    explicit Device(const DeviceOptions& options);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// Throws when there is none.
    static Device& Current();

    /// Absolute, and ends with a slash.
    const std::string& data_dir() const { return data_dir_; }
    Settings& settings() { return settings_; }
    CredentialStore& credentials() { return credentials_; }
    HttpClient& http() { return http_; }

private:
    std::string data_dir_;
    FolderHold hold_;
    Settings settings_;
    CredentialStore credentials_;
    HttpClient http_;
    Device* previous_;
};

}  // namespace engine::io
