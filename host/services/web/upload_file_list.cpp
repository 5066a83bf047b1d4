#include "host/services/web/upload_file_list.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/ascii_case.h"
#include "engine/core/log.h"
#include "engine/io/digest.h"
#include "engine/io/files.h"
#include "engine/io/io_error.h"
#include "host/core/client_console.h"
#include "host/core/file_names.h"
#include "host/core/frame_hub.h"
#include "host/services/web/log_mask.h"
#include "host/services/web/upload_api.h"
#include "host/services/web/web_request.h"

namespace Tavrin::Web {
namespace {

constexpr float kProgressLook = 0.03f;
constexpr int kAccepted = 200;
constexpr std::chrono::seconds kStallTimeout{60};

const engine::io::HttpClient& Transport() {
    static const engine::io::HttpClient client(kStallTimeout);
    return client;
}

/// True when an answer of the service says, in its own "code", that it took the request.
bool Accepted(const std::string& body) {
    const auto answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object()) return false;
    // Only the whole number itself: a code of another kind declines, as an unknown code does.
    const auto code = answer.find("code");
    return code != answer.end() && code->is_number_integer() && code->get<std::int64_t>() == kAccepted;
}

}  // namespace

UploadHandle::UploadHandle(std::string path, UploadConfig config)
    : filePath(std::move(path)),
      fileName(FileNameOf(filePath)),
      remotePath(engine::AsciiLower(AppConfig::GetPlatformName()) + "/" + fileName),
      address(std::move(config)) {
    if (address.service == UploadConfig::Service::OSS) oss.emplace(address.url, address.pid, address.sid);
}

bool UploadHandle::EnsureWebRequestState(const engine::io::HttpResponse* response) {
    if (response && response->ok()) return true;
    Client::Console::WriteError(response ? response->error + "\n" + MaskSecrets(response->body)
                                         : std::string("\n"));
    return false;
}

engine::Routine UploadHandle::OnStart() {
    if (reCount > kMaxAttempts) {
        state = UploadState::Failurefuly;
        co_return;
    }
    ++reCount;
    try {
        fileData = std::make_shared<const std::string>(engine::io::ReadFile(filePath));
    } catch (const engine::io::IoError& error) {
        // An unreadable file is a failed attempt like any other, so that the list still ends.
        Client::Console::WriteError(error.what());
        state = UploadState::Failurefuly;
        co_return;
    }
    md5 = engine::io::Md5Hex(*fileData);
    switch (address.service) {
        case UploadConfig::Service::NONE: {
            engine::Routine sequence = ThroughService();
            co_await sequence;
            break;
        }
        case UploadConfig::Service::OSS: {
            engine::Routine put = ThroughObjectStore();
            co_await put;
            break;
        }
        case UploadConfig::Service::COS:
            // Such a store has no upload path: the file did not go anywhere.
            Client::Console::WriteError("no upload path for this storage service: " + filePath);
            state = UploadState::Failurefuly;
            break;
    }
}

engine::Routine UploadHandle::Send(engine::io::HttpCall call, std::optional<engine::io::HttpResponse>& answer,
                                   bool reports_progress) {
    // The service's and the storage's replies are JSON or XML of a kilobyte, held whole.
    call.largest_body = WebRequest::kLargestAnswer;
    engine::io::HttpRequest request = Transport().Send(std::move(call));
    while (!request.Poll()) {
        if (reports_progress) {
            progres = request.upload_progress();
            co_await engine::Seconds(kProgressLook);
        } else {
            co_await engine::NextFrame();
        }
    }
    answer = request.response();
}

engine::Routine UploadHandle::ThroughService() {
    std::optional<engine::io::HttpResponse> answer;
    engine::Routine removal = Send(UploadApi::RequestDelete(address, md5, remotePath), answer, false);
    co_await removal;
    if (!EnsureWebRequestState(&*answer)) {
        state = UploadState::Failurefuly;
        co_return;
    }
    Client::Console::WriteLine(Objects{"Delete Remote File:" + remotePath, MaskSecrets(answer->body)});

    engine::Routine announce =
        Send(UploadApi::RequestCreate(address, remotePath, md5, fileData->size()), answer, false);
    co_await announce;
    if (!EnsureWebRequestState(&*answer)) {
        state = UploadState::Failurefuly;
        co_return;
    }
    auto put = UploadApi::RequestUpload(answer->body, fileData);
    if (!put) {
        state = UploadState::Failurefuly;
        co_return;
    }
    engine::Routine transfer = Send(std::move(*put), answer, true);
    co_await transfer;
    if (!answer->ok()) {
        // The answer to a pre-signed PUT may repeat its address: only the error is logged.
        Client::Console::WriteError(answer->error);
        state = UploadState::Failurefuly;
        co_return;
    }
    progres = 1;

    engine::Routine confirm = Send(UploadApi::RequestDone(address, remotePath), answer, false);
    co_await confirm;
    // An answer of 200 that declines in its own code has not taken the file.
    if (!EnsureWebRequestState(&*answer) || !Accepted(answer->body)) {
        if (answer->ok())
            Client::Console::WriteError("the upload service did not confirm " + remotePath + "\n" +
                                        MaskSecrets(answer->body));
        state = UploadState::Failurefuly;
        co_return;
    }
    state = UploadState::Successfuly;
    Client::Console::WriteLine("Upload Completion:" + filePath);
}

engine::Routine UploadHandle::ThroughObjectStore() {
    std::optional<engine::io::HttpResponse> answer;
    engine::Routine put = Send(oss->PutObject(address.name, remotePath, fileData), answer, true);
    co_await put;
    // The store checks the bytes against the MD5 that the put carries; its tag need not be that MD5.
    if (answer->ok()) {
        progres = 1;
        state = UploadState::Successfuly;
        Client::Console::WriteLineFormat("Put object:{0} succeeded", Objects{answer->Header("ETag")});
    } else if (answer->status != 0) {
        state = UploadState::Failurefuly;
        Client::Console::WriteErrorFormat(
            "Failed with error code: {0}; Error info: {1}. \nRequestID:{2}\tHostID:{3}",
            Objects{std::to_string(answer->status), MaskSecrets(answer->body), answer->Header("x-request-id"),
                    answer->Header("x-host-id")});
    } else {
        state = UploadState::Failurefuly;
        Client::Console::WriteErrorFormat("Failed with error info: {0}", Objects{answer->error});
    }
}

void UploadFileList::Upload(const UploadConfig& config, const std::string& path) {
    if (path.empty()) return;
    uploadCount += 1;
    waiting.push_back(std::make_shared<UploadHandle>(path, config));
}

void UploadFileList::OnStart() { FrameHub::OnStartCoroutine(Drive(shared_from_this())); }

engine::Routine UploadFileList::Drive(std::shared_ptr<UploadFileList> list) {
    while (!list->CheckCompletion()) co_await engine::NextFrame();
    if (list->completionEvent.empty()) co_return;
    const auto listeners = std::exchange(list->completionEvent, {});
    for (const auto& [id, listener] : listeners) listener();
}

bool UploadFileList::CheckCompletion() {
    if (waiting.empty() && worker.empty()) return true;
    if (!waiting.empty()) {
        auto handle = waiting.front();
        waiting.pop_front();
        worker.push_back(handle);
        FrameHub::OnStartCoroutine(Run(shared_from_this(), handle));
    }
    if (!progressEvent.empty()) {
        float sum = 0;
        for (const auto& handle : worker) sum += handle->progres;
        const float progress = (sum + static_cast<float>(completionCount)) / uploadCount;
        for (const auto& [id, listener] : std::vector(progressEvent)) listener(progress);
    }
    return false;
}

engine::Routine UploadFileList::Run(std::shared_ptr<UploadFileList> list,
                                    std::shared_ptr<UploadHandle> handle) {
    engine::Routine attempt = handle->OnStart();
    co_await attempt;
    if (handle->state != UploadState::Failurefuly) {
        ++list->completionCount;
    } else if (handle->reCount >= UploadHandle::kMaxAttempts) {
        engine::Log::Error("资源上传错误:{}", handle->filePath);
    } else {
        Client::Console::WriteLine("重试：" + handle->filePath);
        list->waiting.push_back(handle);
    }
    std::erase(list->worker, handle);
}

}  // namespace Tavrin::Web
