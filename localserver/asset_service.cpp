#include "localserver/asset_service.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"
#include "engine/io/digest.h"
#include "engine/io/event_loop.h"
#include "localserver/platform_service.h"
#include "localserver/services.h"

namespace localserver {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr std::string_view kMatterPath = "avatar/resource/v1/matter/";
constexpr std::size_t kLargestName = 1024;
constexpr std::uint64_t kLargestUpload = std::uint64_t{1} << 30;
constexpr int kAccepted = 200;
constexpr int kBadRequest = 400;
constexpr int kForbidden = 403;
constexpr int kNotFound = 404;
constexpr int kInternalError = 500;
constexpr std::size_t kLinkBytes = 16;
constexpr std::string_view kSignaturePrefix = "Signature ";

void Answer(httplib::Response& response, int code, std::string_view message, Json data = nullptr) {
    Json body = {{"code", code}, {"msg", message}};
    if (!data.is_null()) body["data"] = std::move(data);
    response.set_content(body.dump(), "application/json");
}

/// A refusal of the request itself, as opposed to a service answer with a code.
void Refuse(httplib::Response& response, int status, std::string_view message) {
    response.status = status;
    Answer(response, status, message);
}

bool IsMd5(std::string_view text) {
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string NewLink() {
    std::array<unsigned char, kLinkBytes> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("the system has no randomness for an upload link");
    return engine::io::Md5Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

/// Writes beside the target and renames, so that a reader never sees half a file.
void WriteWhole(const fs::path& target, std::string_view bytes) {
    fs::create_directories(target.parent_path());
    const fs::path part = target.string() + "." + NewLink() + ".part";
    {
        std::ofstream out(part, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + part.string());
    }
    fs::rename(part, target);
}

std::optional<std::string> ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A text member, or nullopt when it is absent, not text or too long.
std::optional<std::string> Text(const Json& body, const char* name, std::string fallback = {}) {
    if (!body.contains(name)) return fallback;
    const Json& value = body[name];
    if (!value.is_string() || value.get_ref<const std::string&>().size() > kLargestName) return std::nullopt;
    return value.get<std::string>();
}

class Assets {
public:
    Assets(engine::io::EventLoop& loop, Services& services, std::function<std::string()> base_url)
        : loop_(loop),
          services_(services),
          base_url_(std::move(base_url)),
          root_(fs::path(services.settings.data_dir)) {}

    /// The routes share the service, so it lives as long as the server that holds them.
    static void Serve(httplib::Server& http, const std::shared_ptr<Assets>& self) {
        using Request = const httplib::Request&;
        using Response = httplib::Response&;
        const auto guarded = [](auto handler) {
            return [handler](Request request, Response response) {
                try {
                    handler(request, response);
                } catch (const std::exception& error) {
                    engine::Log::Error("server: the asset service failed at {}: {}", request.path,
                                       error.what());
                    Refuse(response, kInternalError, "the server failed");
                }
            };
        };
        http.Get(R"(/assets/android/([^/]+))", guarded([self](Request request, Response response) {
                     const auto found = LocatePackage(self->services_.settings, request.matches[1]);
                     if (!found) return Refuse(response, kNotFound, "no such file");
                     ServeFile(response, found->filename(), found->parent_path());
                 }));
        const std::string matter = "/" + std::string(kMatterPath);
        http.Post(matter + "create/?",
                  guarded([self](Request request, Response response) { self->Create(request, response); }));
        http.Put(matter + "upload/([0-9a-f]{32})",
                 guarded([self](Request request, Response response) { self->Upload(request, response); }));
        http.Post(matter + "done",
                  guarded([self](Request request, Response response) { self->Done(request, response); }));
        http.Post(matter + "delete/?",
                  guarded([self](Request request, Response response) { self->Delete(request, response); }));
        http.Get(matter + "file/([0-9a-f]{32})", guarded([self](Request request, Response response) {
                     ServeFile(response, request.matches[1], self->root_ / "matter");
                 }));
        http.Put(R"(/store/([^/]+)/(.+))",
                 guarded([self](Request request, Response response) { self->Store(request, response); }));
    }

private:
    static void ServeFile(httplib::Response& response, const std::string& name, const fs::path& folder) {
        if (name == "." || name == "..") return Refuse(response, kNotFound, "no such file");
        auto bytes = ReadWhole(folder / name);
        if (!bytes) return Refuse(response, kNotFound, "no such file");
        response.set_content(std::move(*bytes), "application/octet-stream");
    }

    void Create(const httplib::Request& request, httplib::Response& response) {
        const Json body = Json::parse(request.body, nullptr, false);
        if (!body.is_object()) return Refuse(response, kBadRequest, "the body is not a JSON object");
        const auto name = Text(body, "name");
        const auto md5 = Text(body, "md5");
        const auto type = Text(body, "type", "application/octet-stream");
        const auto sid = Text(body, "sid");
        const auto audit = Text(body, "audit_status");
        const Json size = body.value("size", Json());
        if (!name || name->empty() || !md5 || !IsMd5(*md5) || !type || !sid || !audit ||
            !size.is_number_unsigned() || size.get<std::uint64_t>() > kLargestUpload)
            return Refuse(response, kBadRequest, "a create names the file, its md5, its size and its type");
        const std::string link = NewLink();
        const std::string userid = request.get_header_value("userid");
        const std::string pid = request.get_header_value("pid");
        const bool held = fs::exists(root_ / "matter" / *md5);
        Json matter;
        loop_.Invoke([&] {
            services_.database.Transact([&] {
                services_.database.Run(
                    "INSERT INTO matter (userid, pid, name, sid, md5, size, type, audit_status, link, "
                    "arrived) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (userid, pid, name) DO UPDATE SET "
                    "sid = excluded.sid, md5 = excluded.md5, size = excluded.size, type = excluded.type, "
                    "audit_status = excluded.audit_status, link = excluded.link, arrived = excluded.arrived",
                    {userid, pid, *name, *sid, *md5, size.get<std::uint64_t>(), *type, *audit, link,
                     std::uint64_t{held}});
                matter = Matter(
                    *services_.database.FirstRow((kSelectMatter + std::string("link = ?")).c_str(), {link}));
            });
        });
        Answer(response, kAccepted, "",
               {{"code", kAccepted},
                {"msg", ""},
                {"matter", matter},
                {"headers", {{"Content-Type", Json::array({*type})}}},
                {"up_link", base_url_() + std::string(kMatterPath) + "upload/" + link}});
    }

    void Upload(const httplib::Request& request, httplib::Response& response) {
        const std::string link = request.matches[1];
        std::optional<Database::Row> row;
        loop_.Invoke([&] {
            row = services_.database.FirstRow("SELECT md5, size FROM matter WHERE link = ?", {link});
        });
        if (!row) return Refuse(response, kNotFound, "no upload waits at this address");
        const std::string md5 = engine::io::Md5Hex(request.body);
        if (md5 != row->bytes(0) || request.body.size() != row->number(1))
            return Refuse(response, kBadRequest, "the bytes are not the file that was announced");
        WriteWhole(root_ / "matter" / md5, request.body);
        loop_.Invoke([&] {
            services_.database.Transact(
                [&] { services_.database.Run("UPDATE matter SET arrived = 1 WHERE link = ?", {link}); });
        });
        response.set_header("ETag", "\"" + md5 + "\"");
    }

    void Done(const httplib::Request& request, httplib::Response& response) {
        if (!request.has_param("name")) return Refuse(response, kBadRequest, "a done names its file");
        std::optional<Database::Row> row;
        loop_.Invoke([&] {
            row = services_.database.FirstRow(
                (kSelectMatter + std::string("userid = ? AND pid = ? AND name = ?")).c_str(),
                {request.get_header_value("userid"), request.get_header_value("pid"),
                 request.get_param_value("name")});
        });
        if (!row) return Answer(response, kNotFound, "no such file was announced");
        if (row->number(kArrivedColumn) == 0)
            return Answer(response, kNotFound, "the file's bytes have not arrived");
        Answer(response, kAccepted, "", Matter(*row));
    }

    void Delete(const httplib::Request& request, httplib::Response& response) {
        const Json body = Json::parse(request.body, nullptr, false);
        const auto name = body.is_object() ? Text(body, "name") : std::nullopt;
        if (!name) return Refuse(response, kBadRequest, "a delete names its file");
        loop_.Invoke([&] {
            services_.database.Transact([&] {
                services_.database.Run(
                    "DELETE FROM matter WHERE userid = ? AND pid = ? AND name = ?",
                    {request.get_header_value("userid"), request.get_header_value("pid"), *name});
            });
        });
        Answer(response, kAccepted, "");
    }

    void Store(const httplib::Request& request, httplib::Response& response) {
        const std::string resource =
            "/" + std::string(request.matches[1]) + "/" + std::string(request.matches[2]);
        const std::string authorization = request.get_header_value("Authorization");
        const std::string md5 = engine::io::Md5Hex(request.body);
        if (!authorization.starts_with(kSignaturePrefix) || request.get_header_value("Content-MD5") != md5)
            return Refuse(response, kForbidden, "the request is not signed");
        const std::string credential = authorization.substr(kSignaturePrefix.size());
        const auto colon = credential.find(':');
        const auto& keys = services_.settings.object_store_keys;
        const auto key = keys.find(credential.substr(0, colon));
        if (colon == std::string::npos || key == keys.end())
            return Refuse(response, kForbidden, "unknown access key");
        const std::string expected = engine::io::SignObjectRequest(
            key->second, "PUT", md5, request.get_header_value("Date"), resource);
        const std::string given = credential.substr(colon + 1);
        if (given.size() != expected.size() ||
            CRYPTO_memcmp(given.data(), expected.data(), given.size()) != 0)
            return Refuse(response, kForbidden, "the signature does not match");
        // The key may hold any characters, so the object is stored under a digest of its path.
        WriteWhole(root_ / "store" / engine::io::Sha256Hex(resource), request.body);
        response.set_header("ETag", "\"" + md5 + "\"");
    }

    Json Matter(const Database::Row& row) const {
        const std::string md5 = row.bytes(2);
        return {{"id", std::to_string(row.number(0))},
                {"sid", row.bytes(1)},
                {"md5", md5},
                {"name", row.bytes(3)},
                {"type", row.bytes(4)},
                {"size", row.number(5)},
                {"audit_status", row.bytes(6)},
                {"object", "matter/" + md5},
                {"url", base_url_() + std::string(kMatterPath) + "file/" + md5}};
    }

    static constexpr const char* kSelectMatter =
        "SELECT id, sid, md5, name, type, size, audit_status, arrived FROM matter WHERE ";
    static constexpr std::size_t kArrivedColumn = 7;

    engine::io::EventLoop& loop_;
    Services& services_;
    std::function<std::string()> base_url_;
    fs::path root_;
};

}  // namespace

void ServeAssets(httplib::Server& http, engine::io::EventLoop& loop, Services& services,
                 std::function<std::string()> base_url) {
    Assets::Serve(http, std::make_shared<Assets>(loop, services, std::move(base_url)));
}

bool TakesLargeBody(const std::string& method, const std::string& path) {
    return method == "PUT" &&
           (path.starts_with("/" + std::string(kMatterPath) + "upload/") || path.starts_with("/store/"));
}

}  // namespace localserver
