#include "host/services/web/file_download.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/core/app_config.h"
#include "host/core/client_console.h"
#include "host/core/client_file.h"
#include "host/core/client_running.h"
#include "host/core/disk_refusal.h"
#include "host/core/file_names.h"
#include "host/core/frame_hub.h"
#include "host/core/runnable_extension.h"
#include "host/core/runnable_manager.h"
#include "host/services/web/log_mask.h"

namespace Tavrin::Web {
namespace {

constexpr const char* kListKey = "[MULTI DOWNLOAD]";

const engine::io::HttpClient& Transport() {
    // Each attempt has a deadline of its own, so the stall time-out never comes first.
    static const engine::io::HttpClient client(DownloadContext::kAttemptTime);
    return client;
}

std::string Reason() { return std::error_code(errno, std::generic_category()).message(); }

}  // namespace

/// Where one attempt's body goes as it arrives: a file beside the store's that loses its name as soon as it
/// is open, so that nothing of it stays on the disk, whatever becomes of the attempt or the launcher.
class DownloadContext::BodyFile {
public:
    BodyFile() {
        static std::atomic<unsigned> made = 0;
        std::string path;
        while (!file_) {
            path = AppConfig::GetLocalFilePath("download " + std::to_string(++made));
            Files::EnsureDiskAllows(Files::DiskAccess::Open, path);
            // Exclusive, so that another launcher on the same folder keeps its own.
            file_.reset(std::fopen(path.c_str(), "w+xb"));
            if (!file_ && errno != EEXIST) throw std::runtime_error("cannot keep a download: " + Reason());
        }
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        path_ = std::move(path);
    }

    /// Why the piece could not be kept, or nothing.
    std::string Write(std::string_view piece) {
        Files::EnsureDiskAllows(Files::DiskAccess::Write, path_);
        if (std::fwrite(piece.data(), 1, piece.size(), file_.get()) != piece.size())
            return "cannot keep a download: " + Reason();
        return {};
    }

    std::vector<unsigned char> ReadAll() {
        std::vector<unsigned char> bytes;
        if (std::fflush(file_.get()) != 0) throw std::runtime_error("cannot keep a download: " + Reason());
        const long size = std::ftell(file_.get());
        if (size < 0) throw std::runtime_error("cannot read a download back: " + Reason());
        bytes.resize(static_cast<std::size_t>(size));
        std::rewind(file_.get());
        if (std::fread(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
            throw std::runtime_error("cannot read a download back: " + Reason());
        return bytes;
    }

private:
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file_{nullptr, std::fclose};
    std::string path_;
};

DownloadContext::DownloadContext(std::string url_, std::uint32_t version_, std::uint32_t crc_)
    : url(std::move(url_)), name(FileNameOf(url)), version(version_), crc(crc_) {}

DownloadContext::DownloadContext(PackageInfo::Ptr package_)
    : DownloadContext(
          package_->name.starts_with("http") ? package_->name : AppConfig::GetHotfixAssetPath(package_->name),
          package_->version, package_->crc) {
    package = std::move(package_);
}

DownloadContext::~DownloadContext() = default;

float DownloadContext::progress() const { return request ? request->progress() : 0; }

std::uint64_t DownloadContext::largest() const {
    const auto announced =
        static_cast<std::uint64_t>(package && package->length > 0 ? package->length : kLargestDownload);
    // More than the store keeps would be fetched whole only to be refused, each in memory meanwhile.
    const std::optional<std::size_t> kept = Client::File::LargestFile();
    return kept ? std::min<std::uint64_t>(announced, *kept) : announced;
}

engine::Routine DownloadContext::Start() {
    while (true) {
        state = DownloadState::Process;
        ++retryCount;
        std::string error;
        try {
            body_ = std::make_unique<BodyFile>();
            request = std::make_unique<engine::io::HttpRequest>(Transport().Send(
                {.url = url,
                 .deadline = kAttemptTime,
                 .expect_continue = true,
                 .largest_body = largest(),
                 .sink = [body = body_.get()](std::string_view piece) { return body->Write(piece); }}));
            while (!request->Poll()) co_await engine::NextFrame();
            error = request->response().error;
            if (error.empty()) bytes = body_->ReadAll();
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        request.reset();
        body_.reset();
        if (error.empty()) {
            Client::Console::WriteLine(Objects{MaskUrl(url, false), std::to_string(bytes.size())});
            try {
                Client::File::WriterData(name, bytes, version, crc);
            } catch (const std::exception& refusal) {
                // The store is full or failing: another attempt would not help.
                Client::Console::WriteError(std::string(refusal.what()));
                state = DownloadState::Failure;
                co_return;
            }
            state = DownloadState::Completed;
            co_return;
        }
        Client::Console::WriteLine(Objects{error, MaskUrl(url, false)});
        state = DownloadState::Failure;
        if (retryCount >= MAX_RETRY_COUNT) co_return;
        co_await engine::Seconds(kRetryPause);
    }
}

std::shared_ptr<MultiFileDownload> MultiFileDownload::Create(const std::vector<PackageInfo::Ptr>& packages) {
    std::string key = kListKey;
    for (const auto& package : packages) key += package->name;
    std::shared_ptr<MultiFileDownload> task;
    if (Client::Running::TryGetOrCreate(key, task)) return task;
    for (const auto& package : packages)
        task->waitingList.push_back(std::make_shared<DownloadContext>(package));
    Execute::RunnableExtension::Execute(task, &MultiFileDownload::OnStartDownload);
    return task;
}

MultiFileDownload& MultiFileDownload::ListenerProgres(std::function<void(float)> listener) {
    progres_callback = std::move(listener);
    return *this;
}

bool MultiFileDownload::EnsureExecutedSuccessful() {
    return std::all_of(download_completion.begin(), download_completion.end(),
                       [](const auto& context) { return context->state == DownloadState::Completed; });
}

engine::Routine MultiFileDownload::OnStartDownload(std::shared_ptr<MultiFileDownload> task) {
    Client::Console::WriteLine("runing download executed");
    task->OnStartNext();
    while (!task->HasCompletetion()) co_await engine::NextFrame();
}

void MultiFileDownload::OnStartNext() {
    if (waitingList.empty() && downloading.empty()) {
        if (progres_callback) std::exchange(progres_callback, nullptr)(1.0f);
        std::vector<std::shared_ptr<DownloadContext>> arrived;
        for (const auto& context : download_completion)
            if (context->state == DownloadState::Completed) arrived.push_back(context);
        SetResult(std::move(arrived));
        downloadState = DownloadState::Completed;
        return;
    }
    // "Not above" the limit: one more than it may run at once.
    while (!waitingList.empty() && static_cast<int>(downloading.size()) <= MAX_DOWNLOAD_COUNT) {
        auto context = waitingList.front();
        waitingList.pop_front();
        downloading.push_back(context);
        FrameHub::OnStartCoroutine(
            Download(std::static_pointer_cast<MultiFileDownload>(shared_from_this()), context));
    }
}

engine::Routine MultiFileDownload::Download(std::shared_ptr<MultiFileDownload> task,
                                            std::shared_ptr<DownloadContext> context) {
    engine::Routine attempts = context->Start();
    co_await attempts;
    std::erase(task->downloading, context);
    task->download_completion.push_back(context);
    task->OnStartNext();
}

bool MultiFileDownload::HasCompletetion() {
    if (!(downloading.empty() && waitingList.empty()) && progres_callback) {
        float sum = 0;
        for (const auto& context : downloading) sum += context->progress();
        const auto finished = static_cast<float>(download_completion.size());
        progres_callback((sum + finished) /
                         (finished + static_cast<float>(downloading.size() + waitingList.size())));
    }
    return downloadState == DownloadState::Completed;
}

}  // namespace Tavrin::Web
