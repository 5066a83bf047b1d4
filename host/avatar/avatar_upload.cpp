/*
 * Uploads a file in up to three steps and reads the service's replies. UploadAsset announces the
 * file to the avatar service, sends the bytes with PUT to the address the reply names, then
 * confirms the upload by file name; when the reply names no address, it is already the result.
 * Each step polls its request once a frame through Finish and must succeed before the next starts.
 * Failures reach the callback as an exception pointer, which UploadPicture turns into a log line
 * and a null response. AvatarSetting supplies the service's address and headers.
 */
#include "host/avatar/avatar_upload.h"

#include <stdexcept>

#include "engine/io/digest.h"
#include "host/avatar/notices.h"
#include "host/core/client_console.h"
#include "host/services/web/log_mask.h"
#include "host/services/web/upload_api.h"
#include "host/services/web/web_request.h"

namespace Tavrin::Avatar {
namespace {

constexpr const char* kCreatePath = "avatar/resource/v1/matter/create";
constexpr const char* kDonePath = "avatar/resource/v1/matter/done?name=";
// Compared with the `code` inside a reply's JSON. The HTTP outcome is checked separately through
// ok(), so a reply can arrive intact and still be a refusal.
constexpr int kSuccess = 200;
/// The service's and the storage's replies are JSON or XML of a kilobyte, held whole.
constexpr std::uint64_t kLargestReply = Web::WebRequest::kLargestAnswer;
constexpr const char* kPictureType = "image/png";
/// What the service is told of a picture's review: the editor's uploads wait for none.
constexpr const char* kAuditStatus = "2";

std::string TransportFailure(const engine::io::HttpResponse& response) {
    return response.error + "\n" + response.body;
}

/// A refused transfer. The storage's answer may quote the pre-signed address, so only `error` is for the log.
class TransferFailure : public std::runtime_error {
public:
    // The exception's message joins error and body for the callback, while `error` is also kept
    // apart so that LogText can leave the body out.
    explicit TransferFailure(const engine::io::HttpResponse& response)
        : std::runtime_error(TransportFailure(response)), error(response.error) {}
    const std::string error;
};

engine::io::HttpHeaders ServiceHeaders() {
    // Read anew for each service request, so the settings must be in place before an upload
    // starts, and a change midway would show in the confirming request.
    return {{"userid", AvatarSetting::user}, {"pid", std::to_string(AvatarSetting::pid)}};
}

/// A failure as the log may show it.
std::string LogText(const std::exception_ptr& failure) {
    try {
        // Rethrowing recovers the type behind the pointer. TransferFailure needs its handler ahead
        // of the general one, so that only its `error` part is written.
        std::rethrow_exception(failure);
    } catch (const TransferFailure& refused) {
        return refused.error;
    } catch (...) {
        return Web::MaskSecrets(FailureText(failure));
    }
}

/// Polls the request once a frame until it has ended.
engine::Routine Finish(engine::io::HttpRequest* request) {
    while (!request->Poll()) co_await engine::NextFrame();
}

constexpr JsonKeys kMatterKeys{Key("id", &Matter::id),
                               Key("sid", &Matter::sid),
                               Key("md5", &Matter::md5),
                               Key("name", &Matter::name),
                               Key("type", &Matter::type),
                               Key("size", &Matter::size),
                               Key("audit_status", &Matter::audit_status),
                               Key("object", &Matter::object),
                               Key("url", &Matter::url)};

constexpr JsonKeys kRequestKeys{
    Key("sid", &RequestCreateFileData::sid),   Key("name", &RequestCreateFileData::name),
    Key("md5", &RequestCreateFileData::md5),   Key("size", &RequestCreateFileData::size),
    Key("type", &RequestCreateFileData::type), Key("audit_status", &RequestCreateFileData::audit_status)};

constexpr JsonKeys kServerElementKeys{Key("id", &ServerElementData::id),
                                      Key("element", &ServerElementData::element),
                                      Key("organization_id", &ServerElementData::organization_id),
                                      Key("name", &ServerElementData::name),
                                      Key("icon", &ServerElementData::icon),
                                      Key("icon_hash", &ServerElementData::icon_hash),
                                      Key("publish_status", &ServerElementData::publish_status),
                                      Key("price", &ServerElementData::price),
                                      Key("model", &ServerElementData::model),
                                      Key("texture", &ServerElementData::texture),
                                      Key("model_name", &ServerElementData::model_name)};

/// The status that every reply begins with.
template <class Reply>
constexpr JsonKeys kStatusKeys{Key("code", &Reply::code), Key("msg", &Reply::msg)};

template <class Reply>
void ReadStatus(const engine::Json& json, Reply& reply) {
    // Member pointers are tied to their class, so the key table is instantiated separately for
    // each reply type.
    ReadKeys(json, reply, kStatusKeys<Reply>);
}

/// The object under `key`, when there is one.
const engine::Json* ObjectAt(const engine::Json& json, const char* key) {
    // The pointer refers into `json` and is valid only while that lives. A missing key, a null and
    // a value of another kind all give nullptr, so readers skip the part instead of throwing.
    const auto found = json.find(key);
    return found != json.end() && found->is_object() ? &*found : nullptr;
}

engine::Json ParseReply(const std::string& body) {
    engine::Json json = engine::Json::parse(body);
    if (!json.is_object()) throw std::invalid_argument("the reply is not a JSON object: " + body);
    return json;
}

template <class T>
T ReadReply(const std::string& body) {
    return ParseReply(body).get<T>();
}

}  // namespace

void to_json(engine::Json& json, const RequestCreateFileData& request) {
    json = engine::Json::object();
    WriteKeys(json, request, kRequestKeys);
}

void from_json(const engine::Json& json, RequestCreateFileData& request) {
    ReadKeys(json, request, kRequestKeys);
}

void to_json(engine::Json& json, const Matter& matter) {
    json = engine::Json::object();
    WriteKeys(json, matter, kMatterKeys);
}

void from_json(const engine::Json& json, Matter& matter) { ReadKeys(json, matter, kMatterKeys); }

void from_json(const engine::Json& json, Data& data) {
    ReadStatus(json, data);
    if (const auto* matter = ObjectAt(json, "matter")) ReadKeys(*matter, data.matter, kMatterKeys);
    if (const auto* headers = ObjectAt(json, "headers")) {
        for (const auto& [name, values] : headers->items()) {
            // A header's value may be a list or a single string: {"A": ["1", "2"], "B": "3"} gives
            // A two texts and B one. Any other kind leaves an empty list, for which
            // SetRequestHeaders sends nothing. A list element that is not a string throws.
            std::vector<std::string> texts;
            if (values.is_array()) {
                for (const auto& value : values) texts.push_back(value.get<std::string>());
            } else if (values.is_string()) {
                texts.push_back(values.get<std::string>());
            }
            data.headers.emplace_back(name, std::move(texts));
        }
    }
    GetText(json, "up_link", data.up_link);
}

void to_json(engine::Json& json, const UploadAssetResponse& response) {
    json = engine::Json::object();
    WriteKeys(json, response, kStatusKeys<UploadAssetResponse>);
    // The cast selects the Matter conversion, so only the keys of kMatterKeys are written under
    // "data".
    json["data"] = static_cast<const Matter&>(response.data);
}

void from_json(const engine::Json& json, UploadAssetResponse& response) {
    ReadStatus(json, response);
    if (const auto* data = ObjectAt(json, "data")) ReadKeys(*data, response.data, kMatterKeys);
}

void from_json(const engine::Json& json, ResponseCreateFile& response) {
    ReadStatus(json, response);
    if (const auto* data = ObjectAt(json, "data")) response.data = data->get<Data>();
}

void from_json(const engine::Json& json, ServerElementData& data) {
    ReadKeys(json, data, kServerElementKeys);
}

void from_json(const engine::Json& json, ResponsePublishingElementDatas& response) {
    ReadStatus(json, response);
    const auto* data = ObjectAt(json, "data");
    if (!data) return;
    GetNumber(*data, "max_count", response.data.max_count);
    // A missing or differently typed "list" adds no entries, but an entry whose field has the
    // wrong kind throws and fails the whole reply.
    if (const auto list = data->find("list"); list != data->end() && list->is_array())
        for (const auto& entry : *list) response.data.list.push_back(entry.get<ServerElementData>());
}

UploadAssetResponse ResponseCreateFile::Generic() const {
    // Gives the creation reply the shape of a confirmation, so the callback gets one type on
    // either path. The code is set to success because the caller has already checked the reply's
    // own code; the id, audit_status and object of the matter are not carried over.
    UploadAssetResponse response;
    response.code = kSuccess;
    response.msg = "";
    response.data.name = data.matter.name;
    response.data.sid = data.matter.sid;
    response.data.md5 = data.matter.md5;
    response.data.type = data.matter.type;
    response.data.url = data.matter.url;
    response.data.size = data.matter.size;
    return response;
}

namespace AvatarExtension {

void SetRequestHeaders(engine::io::HttpCall* request, const HeaderLists* headers) {
    if (!request || !headers || headers->empty()) return;
    for (const auto& [name, values] : *headers) {
        for (const auto& value : values) {
            auto& sent = request->headers;
            // Removing the earlier header before appending makes each value replace the previous
            // one: a name with the values "1" and "2" is sent once, with "2". A header already on
            // the call is replaced the same way, while a name with no values leaves it alone.
            std::erase_if(sent, [&, &name = name](const auto& header) { return header.first == name; });
            sent.emplace_back(name, value);
        }
    }
}

engine::Routine UploadPicture(std::string name, std::shared_ptr<const std::string> bytes,
                              std::shared_ptr<UploadAssetResponse>* response) {
    // Reads `bytes` for the digest and the size before UploadAsset can replace a null pointer, so
    // the caller must pass a non-null one.
    RequestCreateFileData request(std::move(name), engine::io::Md5Hex(*bytes), kPictureType, kAuditStatus,
                                  static_cast<std::int32_t>(bytes->size()));
    engine::Routine upload =
        UploadAsset(std::move(request), bytes,
                    [response](std::shared_ptr<UploadAssetResponse> answer, std::exception_ptr failure) {
                        // Each failure comes with a null answer, so the caller's response ends up
                        // null too. `response` is written after the awaits and must stay valid
                        // until this routine ends.
                        if (failure) Client::Console::WriteError(LogText(failure));
                        *response = std::move(answer);
                    });
    co_await upload;
}

engine::Routine UploadAsset(RequestCreateFileData request, std::shared_ptr<const std::string> bytes,
                            UploadCallback callback) {
    // This client, the locals and the by-value parameters live in the coroutine's frame, so they
    // survive the frames spent waiting; `answer` can therefore capture by reference.
    const engine::io::HttpClient client;
    // Calls back once, whichever way the routine ends.
    bool called = false;
    const auto answer = [&](std::shared_ptr<UploadAssetResponse> response, std::exception_ptr failure) {
        // The flag is set before the callback runs. If the callback itself throws from inside the
        // try block, the handler at the end calls `answer` again, and this check stops a second
        // report.
        if (called) return;
        called = true;
        if (callback) callback(std::move(response), std::move(failure));
    };
    // Null bytes are sent as an empty body. The size and digest announced still come from
    // `request`, as the caller filled them in.
    if (!bytes) bytes = std::make_shared<const std::string>();

    try {
        const std::string json = engine::Json(request).dump();
        engine::io::HttpCall create{.method = engine::io::HttpMethod::kPost,
                                    .url = AvatarSetting::address + kCreatePath,
                                    .headers = ServiceHeaders(),
                                    .body = std::make_shared<const std::string>(json),
                                    .largest_body = kLargestReply};
        create.headers.insert(create.headers.begin(), {"Content-Type", "application/json"});
        // Must precede Send, which takes `create` by move; `json` is kept as a separate string
        // because both the body and this line use it.
        Client::Console::WriteLineFormat("{0} {1}", {create.url, json});
        engine::io::HttpRequest creating = client.Send(std::move(create));
        // Finish holds only the pointer, so `creating` has to stay a local of this routine until
        // the wait is over.
        engine::Routine finished1 = Finish(&creating);
        co_await finished1;
        if (!creating.response().ok()) {
            answer(nullptr, Failure(TransportFailure(creating.response())));
            co_return;
        }
        // The reply names a pre-signed address and storage headers, so it stays out of the log.
        const engine::Json reply = ParseReply(creating.response().body);
        // Both forms of the reply are needed. Reading ignores a missing "data" and leaves
        // `created.data` at its defaults, so only `reply` can tell that case from a data object
        // without an up_link, which counts as success below.
        const auto created = reply.get<ResponseCreateFile>();
        if (created.code != kSuccess) {
            answer(nullptr, Failure(Str(created.msg)));
            co_return;
        }
        // Without its data a success says neither where the bytes go nor where they are.
        if (const auto data = reply.find("data"); data == reply.end() || !data->is_object()) {
            answer(nullptr, Failure("the service accepted " + Str(request.name) + " but said nothing of it"));
            co_return;
        }
        // Without an address there is nothing to transfer or confirm, so the upload ends here with
        // the matter that the service described.
        if (IsEmpty(created.data.up_link)) {
            answer(std::make_shared<UploadAssetResponse>(created.Generic()), nullptr);
            co_return;
        }

        // Goes to the storage rather than the service, so it carries no userid or pid, only the
        // headers that the creation reply listed. The bytes are shared with the caller, not
        // copied.
        engine::io::HttpCall transfer{.method = engine::io::HttpMethod::kPut,
                                      .url = *created.data.up_link,
                                      .body = bytes,
                                      .largest_body = kLargestReply};
        SetRequestHeaders(&transfer, &created.data.headers);
        engine::io::HttpRequest transferring = client.Send(std::move(transfer));
        engine::Routine finished2 = Finish(&transferring);
        co_await finished2;
        if (!transferring.response().ok()) {
            // Thrown as its own type instead of through Failure, because LogText recognizes the
            // type and keeps the storage's answer out of the log.
            answer(nullptr, std::make_exception_ptr(TransferFailure(transferring.response())));
            co_return;
        }

        // Sent only once the storage has accepted the bytes. The name is escaped because it is a
        // query value: an unescaped "a&b.png" would be cut off at the ampersand.
        engine::io::HttpCall done{
            .method = engine::io::HttpMethod::kPost,
            .url = AvatarSetting::address + kDonePath + engine::io::EscapeUrlPart(Str(request.name)),
            .headers = ServiceHeaders(),
            .body = std::make_shared<const std::string>(),
            .largest_body = kLargestReply};
        // Copied because `done` is moved into Send, and the failure message below still needs the
        // address.
        const std::string done_url = done.url;
        engine::io::HttpRequest confirming = client.Send(std::move(done));
        engine::Routine finished3 = Finish(&confirming);
        co_await finished3;
        if (!confirming.response().ok()) {
            answer(nullptr, Failure(done_url + "\n" + TransportFailure(confirming.response())));
            co_return;
        }
        Client::Console::WriteLine(confirming.response().body);
        auto confirmed =
            std::make_shared<UploadAssetResponse>(ReadReply<UploadAssetResponse>(confirming.response().body));
        // The transfer has succeeded by now, yet a refusal here still fails the whole upload, with
        // the service's message as the reason.
        if (confirmed->code != kSuccess) {
            answer(nullptr, Failure(Str(confirmed->msg)));
            co_return;
        }
        answer(std::move(confirmed), nullptr);
    } catch (...) {
        // A reply that cannot be read fails the upload like any other failure.
        answer(nullptr, std::current_exception());
    }
}

}  // namespace AvatarExtension

}  // namespace Tavrin::Avatar
