#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace localserver {

struct Settings;

/// The launcher's platform version service: "getplatformversion" answers which application version is
/// current, as {"status": "100", "message": [{"platformid": 1, "versions": ..., "Downloadaddress": ...}]}.
void ServePlatform(httplib::Server& http, const Settings& settings);

/// Where the launcher's packages and package lists are downloaded from: those published into the server's
/// folder, else those the build made. A name that is not a plain file name finds nothing.
std::optional<std::filesystem::path> LocatePackage(const Settings& settings, const std::string& name);

/// A newer package for the launcher to download.
struct PublishedPackage {
    std::string module;
    std::string name;
    std::uint32_t version = 0;
    std::string bytes;  ///< A ZIP of "Assets/..." entries.
    /// Kept from the package's last record when empty.
    std::vector<std::string> files;
};

/// Publishes the package and names it in its module's list, in place of a record of the same name; the next
/// update check of the launcher then offers it. The list names the bytes before they are in place, and a
/// publication that fails leaves the old package and list. Throws when the name is not a plain file name, the
/// module's list does not parse, or the folder cannot be written.
void PublishPackage(const Settings& settings, const PublishedPackage& package);

/// Finishes what a publication that a crash cut short left: a package whose list names it goes in place, one
/// whose list does not is dropped, so that each list and its packages agree. For a folder that this server
/// holds, before it serves any package.
void FinishPublishing(const Settings& settings);

}  // namespace localserver
