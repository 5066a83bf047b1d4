#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core/package_info.h"
#include "host/core/runnable.h"

namespace Tavrin::Resource {

/// Compares a module's published package list with the stored one. Its result is the published records that
/// are new or differ in version or crc, in published order. Registered under the module's name.
class CheckUpdateRunnable : public Execute::Runnable<std::vector<PackageInfo::Ptr>> {
public:
    /// The running check of the module, else a new one.
    static std::shared_ptr<CheckUpdateRunnable> Create(const std::string& module);

    bool EnsureNeedUpdateAssets() const { return !result().empty(); }
    /// Megabytes, truncated to two decimals.
    float GetUpdateLength() const;

    std::string current_module;

private:
    static engine::Routine DownloadFileList(std::shared_ptr<CheckUpdateRunnable> task);
};

/// The records of `remote` to download, given the stored list's text; none when that does not parse.
/// Returns false for a stored list that does not parse.
bool CompareFileLists(const std::vector<PackageInfo::Ptr>& remote, const std::string& stored,
                      std::vector<PackageInfo::Ptr>& changed);

}  // namespace Tavrin::Resource
