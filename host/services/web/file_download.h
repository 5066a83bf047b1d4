#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/io/http_client.h"
#include "host/core/package_info.h"
#include "host/core/runnable.h"

namespace Tavrin::Web {

enum class DownloadState : std::uint8_t { None = 0, Process = 1, Completed = 2, Failure = 3 };

/// One file fetched into the file store: up to five attempts, a second apart, each of at most a minute. The
/// body goes to a file of its own as it arrives, and into memory only once it is whole; it may bring no more
/// than its package's length, nor than the file store keeps of one file.
class DownloadContext {
public:
    static constexpr int MAX_RETRY_COUNT = 5;
    static constexpr std::chrono::seconds kAttemptTime{60};
    static constexpr float kRetryPause = 1;
    /// The most a download may bring when no length is known: it has no package, or one of length 0, as a
    /// bundle fetched by its address has. A package is a bundle, which its loader refuses once its entries
    /// pass 256 MiB; this leaves as much again for the records of its 4,096 entries at the most.
    static constexpr std::int64_t kLargestDownload = std::int64_t{512} << 20;

    DownloadContext(std::string url, std::uint32_t version, std::uint32_t crc);
    /// From the enabled asset address, unless the package is named by a whole address; fails without one.
    explicit DownloadContext(PackageInfo::Ptr package);
    ~DownloadContext();

    /// The running attempt's share, 0 to 1.
    float progress() const;
    /// Runs the attempts to the end; `state` then tells how it went.
    engine::Routine Start();

    std::string url;
    std::string name;
    std::vector<unsigned char> bytes;
    int retryCount = 0;
    std::uint32_t version = 0;
    std::uint32_t crc = 0;
    DownloadState state = DownloadState::None;
    /// The package it fetches, when it was made from one.
    PackageInfo::Ptr package;

private:
    class BodyFile;

    std::uint64_t largest() const;

    /// Before the request, which writes into it.
    std::unique_ptr<BodyFile> body_;
    std::unique_ptr<engine::io::HttpRequest> request;
};

/// A list of packages downloaded side by side, with one progress for the whole; failed files count as
/// finished, so the progress still reaches 1. Its result is the files that arrived, in the order they did.
class MultiFileDownload : public Execute::Runnable<std::vector<std::shared_ptr<DownloadContext>>> {
public:
    static constexpr int MAX_DOWNLOAD_COUNT = 10;

    /// The task for these packages; a list already under way is handed out again, unchanged.
    static std::shared_ptr<MultiFileDownload> Create(const std::vector<PackageInfo::Ptr>& packages);

    /// Replaces the listener; set it before the task's step runs.
    MultiFileDownload& ListenerProgres(std::function<void(float)> listener);
    /// True when every finished file arrived. It logs nothing.
    bool EnsureExecutedSuccessful() override;

    DownloadState downloadState = DownloadState::None;
    std::vector<std::shared_ptr<DownloadContext>> downloading;
    std::deque<std::shared_ptr<DownloadContext>> waitingList;
    std::vector<std::shared_ptr<DownloadContext>> download_completion;

private:
    static engine::Routine OnStartDownload(std::shared_ptr<MultiFileDownload> task);
    static engine::Routine Download(std::shared_ptr<MultiFileDownload> task,
                                    std::shared_ptr<DownloadContext> context);
    void OnStartNext();
    bool HasCompletetion();

    std::function<void(float)> progres_callback;
};

}  // namespace Tavrin::Web
