#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "engine/io/http_client.h"
#include "host/core/app_config.h"
#include "host/services/web/object_store.h"

namespace Tavrin::Web {

enum class UploadState : std::int32_t { Successfuly = 0, Failurefuly = 1 };

/// One local file to upload, attempt by attempt, to the service its settings name.
class UploadHandle {
public:
    static constexpr int kMaxAttempts = 5;

    UploadHandle(std::string path, UploadConfig config);

    bool TryUpload() const { return reCount < kMaxAttempts; }
    /// One attempt, re-reading the file; `state` tells how it went.
    engine::Routine OnStart();
    /// True for a request that succeeded; otherwise logs its error and answer and says false.
    static bool EnsureWebRequestState(const engine::io::HttpResponse* response);
    void ChangeState(UploadState next) { state = next; }

    std::string filePath;
    UploadState state = UploadState::Successfuly;
    float progres = 0;
    std::string md5;
    int reCount = 0;
    std::string fileName;
    std::string remotePath;
    UploadConfig address;
    std::shared_ptr<const std::string> fileData = std::make_shared<const std::string>();
    std::optional<ObjectStore> oss;

private:
    engine::Routine ThroughService();
    engine::Routine ThroughObjectStore();
    /// Sends and waits, reporting the upload's share as it goes.
    engine::Routine Send(engine::io::HttpCall call, std::optional<engine::io::HttpResponse>& answer,
                         bool reports_progress);
};

/// A queue of files to upload: one starts per frame, a failed one goes back in line until its fifth attempt,
/// and the completion listeners run once when nothing waits and nothing runs.
class UploadFileList : public std::enable_shared_from_this<UploadFileList> {
public:
    /// Queues the file; an empty path queues nothing.
    void Upload(const UploadConfig& config, const std::string& path);
    /// Starts the list's routine; the list must be held by a shared pointer.
    void OnStart();

    /// Each answers the number that takes the listener off again, at any time, even while listeners run.
    int AddCompletionListener(std::function<void()> listener) {
        completionEvent.emplace_back(++lastListener, std::move(listener));
        return lastListener;
    }
    int AddProgressListener(std::function<void(float)> listener) {
        progressEvent.emplace_back(++lastListener, std::move(listener));
        return lastListener;
    }
    void RemoveCompletionListener(int id) {
        std::erase_if(completionEvent, [id](const auto& listener) { return listener.first == id; });
    }
    void RemoveProgressListener(int id) {
        std::erase_if(progressEvent, [id](const auto& listener) { return listener.first == id; });
    }
    void ClearListeners() {
        completionEvent.clear();
        progressEvent.clear();
    }

    float uploadCount = 0;
    int completionCount = 0;
    std::vector<std::shared_ptr<UploadHandle>> worker;
    std::deque<std::shared_ptr<UploadHandle>> waiting;

private:
    bool CheckCompletion();
    static engine::Routine Drive(std::shared_ptr<UploadFileList> list);
    static engine::Routine Run(std::shared_ptr<UploadFileList> list, std::shared_ptr<UploadHandle> handle);

    std::vector<std::pair<int, std::function<void()>>> completionEvent;
    std::vector<std::pair<int, std::function<void(float)>>> progressEvent;
    int lastListener = 0;
};

}  // namespace Tavrin::Web
