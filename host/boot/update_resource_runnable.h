#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/core/package_info.h"
#include "host/core/runnable.h"
#include "host/services/web/file_download.h"

namespace Tavrin::Resource {

/// Downloads packages into the file store, then names those that arrived in their modules' stored lists.
/// Registered under "[UPDATE RESOURCES LIST]" and the packages' names.
class UpdateResourceRunnable : public Execute::Runnable<> {
public:
    static std::shared_ptr<UpdateResourceRunnable> Create(const std::vector<PackageInfo::Ptr>& packages);

    /// The download's one progress listener, 0 to 1; a later one replaces it.
    UpdateResourceRunnable& ListenerProgres(std::function<void(float)> listener);
    /// Whether every finished download arrived.
    bool EnsureExecutedSuccessful() override;

    std::shared_ptr<Web::MultiFileDownload> runnable;

private:
    void RefreshLocalFileList();
};

}  // namespace Tavrin::Resource
