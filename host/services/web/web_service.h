#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/services/web/web_request.h"

namespace Tavrin::Web {

using Bytes = std::vector<std::uint8_t>;
/// The task of a download: its result is the bytes.
using BytesTask = Execute::Runnable<Bytes>;

/// The launcher's HTTP: text requests with headers given as a JSON list of {"key", "value"}, and downloads
/// that callers of one URL share.
class WebService {
public:
    /// The header list is parsed before anything starts: a bad list or a name given twice throws.
    static std::shared_ptr<TextTask> Get(const std::string& url, const std::string& headers = "");
    /// The body goes as JSON unless the header list names another Content-Type.
    static std::shared_ptr<TextTask> Post(const std::string& url, const std::string& body,
                                          const std::string& headers = "");
    /// Not started: the caller sets it up and calls OnStart.
    static std::shared_ptr<WebRequest> CreateRequest(const std::string& url, WebMethod method);
    /// One download per URL at a time; failures are logged as information, naming the URL. A download of
    /// more than `largest_body` bytes fails; one already under way is shared with the bound it was given.
    static std::shared_ptr<BytesTask> DownloadAssetBytes(const std::string& url,
                                                         std::optional<std::uint64_t> largest_body = {});
    /// Sends nothing: uploads go through CreateRequest with PUT.
    static void UploadData(const std::string& url, const Bytes& bytes);

private:
    static void ApplyHeaders(WebRequest& request, const std::string& headers);
    static engine::Routine Download(std::string url, std::optional<std::uint64_t> largest_body,
                                    std::shared_ptr<BytesTask> task);
};

}  // namespace Tavrin::Web
