#include "localserver/asset_service.h"

#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/parse_number.h"
#include "engine/io/address_share.h"
#include "engine/io/digest.h"
#include "engine/io/event_loop.h"
#include "engine/io/files.h"
#include "localserver/platform_service.h"
#include "localserver/services.h"

namespace localserver {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr std::string_view kMatterPath = "avatar/resource/v1/matter/";
constexpr std::size_t kLargestName = 1024;
constexpr std::uint64_t kLargestUpload = std::uint64_t{1} << 30;
/// What one player's announced files may take together, and what all of them may; a file that several
/// announce is counted once in the whole. How many there may be is a setting.
constexpr std::uint64_t kPlayerQuota = kLargestUpload;
constexpr std::uint64_t kStoreLimit = 16 * kLargestUpload;
/// What the files announced from one address may take together, so that a few addresses cannot take the
/// whole store: four players' whole quotas, far past what a household behind one router sends.
constexpr std::uint64_t kAddressQuota = kStoreLimit / 4;
/// The uploads of the server's own machine, when nobody is signed in there, count as this player's.
constexpr std::uint64_t kOwnMachinePlayer = 0;
constexpr std::size_t kFileChunk = 64 * 1024;
constexpr int kAccepted = 200;
constexpr int kBadRequest = 400;
constexpr int kUnauthorized = 401;
constexpr int kForbidden = 403;
constexpr int kNotFound = 404;
constexpr int kPayloadTooLarge = 413;
constexpr int kInternalError = 500;
constexpr int kInsufficientStorage = 507;
constexpr std::size_t kLinkBytes = 16;
constexpr std::string_view kSignaturePrefix = "Signature ";
/// Ends the name of a file still arriving.
constexpr std::string_view kPartSuffix = ".part";
/// The folders that files arrive in.
constexpr std::array<std::string_view, 2> kArrivalFolders = {"matter", "store"};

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

/// The disk could not take an arriving file (full, read-only, failing): no fault of the sender's.
class CannotWrite : public std::runtime_error {
public:
    explicit CannotWrite(const fs::path& path) : std::runtime_error("cannot write " + path.string()) {}
};

/// A file that arrives in pieces, written beside its target and renamed once whole, so that a reader never
/// sees half a file and nothing is left of one that does not arrive.
class ArrivingFile {
public:
    explicit ArrivingFile(fs::path target)
        : target_(std::move(target)), part_(target_.string() + "." + NewLink() + std::string(kPartSuffix)) {
        md5_.reset(EVP_MD_CTX_new());
        if (!md5_ || EVP_DigestInit_ex(md5_.get(), EVP_md5(), nullptr) != 1)
            throw std::runtime_error("no digest for " + part_.string());
        std::error_code error;
        fs::create_directories(target_.parent_path(), error);
        out_.open(part_, std::ios::binary);
        if (!out_) throw CannotWrite(part_);
    }
    ~ArrivingFile() {
        if (!kept_) {
            out_.close();
            std::error_code ignored;
            fs::remove(part_, ignored);
        }
    }
    ArrivingFile(const ArrivingFile&) = delete;
    ArrivingFile& operator=(const ArrivingFile&) = delete;

    /// False when the bytes could not be taken; `unwritten` then says whether the disk failed.
    bool Append(const char* bytes, std::size_t size) {
        size_ += size;
        out_.write(bytes, static_cast<std::streamsize>(size));
        return out_ && EVP_DigestUpdate(md5_.get(), bytes, size) == 1;
    }
    bool unwritten() const { return !out_; }
    std::uint64_t size() const { return size_; }
    std::string Md5() {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int length = 0;
        EVP_DigestFinal_ex(md5_.get(), digest.data(), &length);
        return engine::io::ToHex(std::span(digest).first(length));
    }
    /// Puts the bytes so far on the disk. That is the slow part of keeping them, so a worker does it before
    /// the server's own thread renames the file. Throws.
    void Seal() {
        if (sealed_) return;
        out_.flush();
        if (!out_) throw CannotWrite(part_);
        out_.close();
        if (!out_) throw CannotWrite(part_);
        engine::io::SyncToDisk(part_.string());
        sealed_ = true;
    }
    /// Puts the file in place, whole on the disk before it takes its name and its name on the disk before
    /// the sender is told it arrived: a power cut leaves the file that was there or the whole new one.
    /// Throws.
    void Keep() {
        Seal();
        fs::rename(part_, target_);
        kept_ = true;
        engine::io::SyncToDisk(target_.parent_path().string());
    }

private:
    fs::path target_;
    fs::path part_;
    std::ofstream out_;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md5_{nullptr, EVP_MD_CTX_free};
    std::uint64_t size_ = 0;
    bool sealed_ = false;
    bool kept_ = false;
};

/// What the object store's folder holds, with the objects still arriving, so that a store is refused before
/// it passes the bounds. Read from the folder at the first store after a start. Any thread may ask.
class ObjectRoom {
public:
    ObjectRoom(fs::path folder, std::uint64_t most_bytes, std::size_t most_objects)
        : folder_(std::move(folder)), most_bytes_(most_bytes), most_objects_(most_objects) {}

    /// Takes room for one more object, or false when the store holds as many as it may.
    bool TakeObject() {
        const std::lock_guard lock(mutex_);
        Count();
        if (objects_ >= most_objects_) return false;
        ++objects_;
        return true;
    }
    void GiveBackObject() {
        const std::lock_guard lock(mutex_);
        --objects_;
    }
    /// Takes room for bytes of an arriving object, or false when they would pass the bound.
    bool TakeBytes(std::uint64_t count) {
        const std::lock_guard lock(mutex_);
        Count();
        if (bytes_ + count > most_bytes_) return false;
        bytes_ += count;
        return true;
    }
    void GiveBackBytes(std::uint64_t count) {
        const std::lock_guard lock(mutex_);
        bytes_ -= count;
    }

private:
    void Count() {
        if (std::exchange(counted_, true)) return;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder_, error)) {
            std::error_code unreadable;
            // What a crash left of an arriving object is no object.
            if (!entry.is_regular_file(unreadable) || entry.path().extension() == ".part") continue;
            ++objects_;
            bytes_ += entry.file_size(unreadable);
        }
    }

    fs::path folder_;
    std::uint64_t most_bytes_;
    std::size_t most_objects_;
    std::mutex mutex_;
    bool counted_ = false;
    std::size_t objects_ = 0;
    std::uint64_t bytes_ = 0;
};

/// Removes what a server that stopped without its clean-up left of files on their way: none of them can
/// arrive any more, and the store's bound counts only announced files, so they would fill the disk.
void RemoveHalfArrived(const fs::path& root) {
    for (const std::string_view name : kArrivalFolders) {
        std::error_code error;
        for (fs::directory_iterator entry(root / name, error); !error && entry != fs::directory_iterator();
             entry.increment(error)) {
            const fs::path& path = entry->path();
            std::error_code kept;
            if (path.filename().string().ends_with(kPartSuffix) && entry->is_regular_file(kept) &&
                fs::remove(path, kept)) {
                engine::Log::Warning("server: removed the half-arrived {}", path.string());
            }
        }
    }
}

/// Files announced while the share went by the exact address were kept under it. An IPv4 address is its own
/// share; the others take their machine's, where they would count towards no share at all.
void ShareStoredAddresses(Database& database) {
    database.Transact([&] {
        for (const Database::Row& row : database.Run("SELECT DISTINCT address FROM matter_addresses")) {
            const std::string share = engine::io::AddressShare(row.bytes(0));
            if (share != row.bytes(0))
                database.Run("UPDATE matter_addresses SET address = ? WHERE address = ?",
                             {share, row.bytes(0)});
        }
    });
}

/// Bytes kept for a file while its new ones came were once kept without their size, which the quotas count.
void SizeKeptBytes(Database& database, const fs::path& matter) {
    if (database.FirstRow("SELECT 1 FROM pragma_table_info('matter_kept') WHERE name = 'size'")) return;
    database.Transact([&] {
        database.Run("ALTER TABLE matter_kept ADD COLUMN size INTEGER NOT NULL DEFAULT 0");
        for (const Database::Row& row : database.Run("SELECT matter, md5 FROM matter_kept")) {
            std::error_code missing;
            const std::uintmax_t size =
                IsMd5(row.bytes(1)) ? fs::file_size(matter / row.bytes(1), missing) : 0;
            database.Run("UPDATE matter_kept SET size = ? WHERE matter = ?",
                         {missing ? 0 : std::uint64_t{size}, row.number(0)});
        }
    });
}

/// Reads the body into the file, up to `most` bytes; false when it did not arrive whole, or was longer.
bool Receive(const httplib::ContentReader& body, ArrivingFile& file, std::uint64_t most) {
    return body([&](const char* bytes, std::size_t size) {
        return file.size() + size <= most && file.Append(bytes, size);
    });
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
          root_(fs::path(services.settings.data_dir)) {
        RemoveHalfArrived(root_);
        loop_.Invoke([this] {
            ShareStoredAddresses(services_.database);
            SizeKeptBytes(services_.database, root_ / "matter");
        });
    }

    /// The routes share the service, so it lives as long as the server that holds them.
    static void Serve(httplib::Server& http, const std::shared_ptr<Assets>& self) {
        using Request = const httplib::Request&;
        using Response = httplib::Response&;
        using Body = const httplib::ContentReader&;
        const auto run = [](Request request, Response response, const std::function<void()>& handler) {
            try {
                handler();
            } catch (const CannotWrite& error) {
                engine::Log::Error("server: the asset service failed at {}: {}", request.path, error.what());
                Refuse(response, kInsufficientStorage, "the server has no room to keep the file now");
            } catch (const std::exception& error) {
                engine::Log::Error("server: the asset service failed at {}: {}", request.path, error.what());
                Refuse(response, kInternalError, "the server failed");
            }
        };
        const auto guarded = [run](auto handler) -> httplib::Server::Handler {
            return [run, handler](Request request, Response response) {
                run(request, response, [&] { handler(request, response); });
            };
        };
        const auto guarded_body = [run](auto handler) -> httplib::Server::HandlerWithContentReader {
            return [run, handler](Request request, Response response, Body body) {
                run(request, response, [&] { handler(request, response, body); });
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
                 guarded_body([self](Request request, Response response, Body body) {
                     self->Upload(request, response, body);
                 }));
        http.Post(matter + "done",
                  guarded([self](Request request, Response response) { self->Done(request, response); }));
        http.Post(matter + "delete/?",
                  guarded([self](Request request, Response response) { self->Delete(request, response); }));
        http.Get(matter + "file/([0-9a-f]{32})", guarded([self](Request request, Response response) {
                     ServeFile(response, request.matches[1], self->root_ / "matter");
                 }));
        http.Put(R"(/store/([^/]+)/(.+))",
                 guarded_body([self](Request request, Response response, Body body) {
                     self->Store(request, response, body);
                 }));
    }

private:
    /// Streams the file, so that a download holds a chunk of it at a time.
    static void ServeFile(httplib::Response& response, const std::string& name, const fs::path& folder) {
        if (name == "." || name == "..") return Refuse(response, kNotFound, "no such file");
        const fs::path path = folder / name;
        std::error_code error;
        const std::uintmax_t size = fs::is_regular_file(path, error) ? fs::file_size(path, error) : 0;
        auto in = std::make_shared<std::ifstream>(path, std::ios::binary);
        if (error || !*in) return Refuse(response, kNotFound, "no such file");
        response.set_content_provider(
            size, "application/octet-stream",
            [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                std::array<char, kFileChunk> chunk{};
                in->seekg(static_cast<std::streamoff>(offset));
                in->read(chunk.data(), static_cast<std::streamsize>(std::min(length, chunk.size())));
                const auto got = static_cast<std::size_t>(in->gcount());
                return got > 0 && sink.write(chunk.data(), got);
            });
    }

    /// The player a create or a delete is made for, or nothing when it may not be made. A request that
    /// carries the token of a signed-in player is that player's. The avatar editor's carry none, so the
    /// address they come from stands in for it, which a stranger cannot send from: the player that "userid"
    /// names, or else the first, of those signed in from there, or the server's own machine.
    std::optional<std::uint64_t> Uploader(const httplib::Request& request) {
        const std::string token = request.get_header_value("Authorization");
        std::optional<std::uint64_t> uploader;
        loop_.Invoke([&] {
            if (!token.empty()) {
                services_.database.Transact([&] { uploader = services_.accounts.FindToken(token); });
                if (uploader && services_.sessions.SessionOf(*uploader) != 0) return;
                uploader.reset();
            }
            const std::vector<std::uint64_t> here = services_.sessions.SignedIn(request.remote_addr);
            // A "userid" that is no number names nobody.
            const auto named = engine::TryParseNumber<std::uint64_t>(request.get_header_value("userid"));
            const auto found = named ? std::ranges::find(here, *named) : here.end();
            if (found != here.end()) {
                uploader = *found;
            } else if (!here.empty()) {
                uploader = here.front();
            } else if (engine::io::IsOwnMachine(request.remote_addr)) {
                uploader = kOwnMachinePlayer;
            }
        });
        return uploader;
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
        const std::string userid = request.get_header_value("userid");
        const std::string pid = request.get_header_value("pid");
        if (!name || name->empty() || !md5 || !IsMd5(*md5) || !type || !sid || !audit ||
            !size.is_number_unsigned() || size.get<std::uint64_t>() > kLargestUpload ||
            userid.size() > kLargestName || pid.size() > kLargestName)
            return Refuse(response, kBadRequest, "a create names the file, its md5, its size and its type");
        const std::optional<std::uint64_t> uploader = Uploader(request);
        if (!uploader)
            return Refuse(response, kUnauthorized, "only a player signed in to the game may upload");
        const std::string link = NewLink();
        const std::uint64_t bytes = size.get<std::uint64_t>();
        const std::string share = engine::io::AddressShare(request.remote_addr);
        std::string full;
        std::string_view refusal;
        Json matter;
        loop_.Invoke([&] {
            Database& database = services_.database;
            database.Transact([&] {
                // Asked here, where no delete can take the bytes before the row that names them is in.
                const bool held = fs::exists(root_ / "matter" / *md5);
                const auto before = database.FirstRow(
                    (kSelectHolder + std::string("userid = ? AND pid = ? AND name = ?")).c_str(),
                    {userid, pid, *name});
                if (before && !MayChange(*before, *uploader, request.remote_addr)) {
                    refusal = kNotYours;
                    return;
                }
                const std::uint64_t replaced = before ? before->number(0) : 0;
                // A file counts with the larger of its bytes and those it keeps until they arrive, as it will
                // once announced: announced anew small and never sent, it would free its quota and keep them.
                const std::uint64_t counted = std::max(bytes, held ? 0 : KeptOnceAnnounced(before, *md5));
                const Database::Row owned = *database.FirstRow(
                    (kSumCounted + std::string("JOIN matter_owners ON matter.id = matter_owners.matter WHERE "
                                               "owner = ? AND id != ?"))
                        .c_str(),
                    {*uploader, replaced});
                const std::uint64_t files =
                    database.FirstRow("SELECT COUNT(*) FROM matter WHERE id != ?", {replaced})->number(0);
                const std::uint64_t stored =
                    database
                        .FirstRow(
                            "SELECT COALESCE(SUM(size), 0) FROM (SELECT MAX(size) "
                            "AS size FROM matter WHERE id != ? GROUP BY md5) "
                            "WHERE ? NOT IN (SELECT md5 FROM matter WHERE id != ?)",
                            {replaced, *md5, replaced})
                        ->number(0) +
                    database
                        .FirstRow(
                            "SELECT COALESCE(SUM(size), 0) FROM (SELECT MAX(size) "
                            "AS size FROM matter_kept WHERE matter != ? AND md5 NOT "
                            "IN (SELECT md5 FROM matter WHERE id != ?) GROUP BY md5)",
                            {replaced, replaced})
                        ->number(0);
                if (owned.number(0) + counted > kPlayerQuota ||
                    owned.number(1) >= services_.settings.upload_files_per_player) {
                    full = "the player's uploads would pass their quota";
                    return;
                }
                // Every player of the server's own machine asks from one address, and is its owner's guest.
                const Database::Row from_there = *database.FirstRow(
                    (kSumCounted + std::string("JOIN matter_addresses ON matter.id = matter_addresses.matter "
                                               "WHERE address = ? AND id != ?"))
                        .c_str(),
                    {share, replaced});
                if (!engine::io::IsOwnMachine(request.remote_addr) &&
                    (from_there.number(0) + counted > kAddressQuota ||
                     from_there.number(1) >= services_.settings.upload_files_per_address)) {
                    full = "the uploads from this address would pass their share";
                    return;
                }
                if ((!held && stored + counted > kStoreLimit) || files >= services_.settings.upload_files) {
                    full = "the server holds as many uploads as it can";
                    return;
                }
                database.Run(
                    "INSERT INTO matter (userid, pid, name, sid, md5, size, type, audit_status, link, "
                    "arrived) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (userid, pid, name) DO UPDATE SET "
                    "sid = excluded.sid, md5 = excluded.md5, size = excluded.size, type = excluded.type, "
                    "audit_status = excluded.audit_status, link = excluded.link, arrived = excluded.arrived",
                    {userid, pid, *name, *sid, *md5, bytes, *type, *audit, link, std::uint64_t{held}});
                const Database::Row row =
                    *database.FirstRow((kSelectMatter + std::string("link = ?")).c_str(), {link});
                database.Run("INSERT OR REPLACE INTO matter_owners (matter, owner) VALUES (?, ?)",
                             {row.number(0), *uploader});
                database.Run("INSERT OR REPLACE INTO matter_addresses (matter, address) VALUES (?, ?)",
                             {row.number(0), share});
                matter = Matter(row);
                if (before) Replaced(row.number(0), *before, *md5);
                if (held) ForgetKept(row.number(0));
            });
        });
        if (!refusal.empty()) return Refuse(response, kForbidden, refusal);
        if (!full.empty()) return Refuse(response, kPayloadTooLarge, full);
        Answer(response, kAccepted, "",
               {{"code", kAccepted},
                {"msg", ""},
                {"matter", matter},
                {"headers", {{"Content-Type", Json::array({*type})}}},
                {"up_link", base_url_() + std::string(kMatterPath) + "upload/" + link}});
    }

    void Upload(const httplib::Request& request, httplib::Response& response,
                const httplib::ContentReader& body) {
        const std::string link = request.matches[1];
        std::optional<Database::Row> row;
        bool signed_in = false;
        loop_.Invoke([&] {
            row = services_.database.FirstRow(
                "SELECT md5, size, owner FROM matter LEFT JOIN matter_owners ON matter.id = "
                "matter_owners.matter "
                "WHERE link = ?",
                {link});
            const std::uint64_t owner = row ? row->number(2) : 0;
            signed_in = owner == kOwnMachinePlayer || services_.sessions.SessionOf(owner) != 0;
        });
        if (!row) return Refuse(response, kNotFound, "no upload waits at this address");
        if (!signed_in)
            return Refuse(response, kUnauthorized, "the player who announced the file has signed out");
        const std::string md5 = row->bytes(0);
        if (!IsMd5(md5)) throw std::runtime_error("the stored file at " + link + " names no digest");
        ArrivingFile file(root_ / "matter" / md5);
        const bool received = Receive(body, file, row->number(1));
        if (file.unwritten()) throw CannotWrite(root_ / "matter" / md5);
        if (!received || file.size() != row->number(1) || file.Md5() != md5)
            return Refuse(response, kBadRequest, "the bytes are not the file that was announced");
        file.Seal();
        bool announced = false;
        loop_.Invoke([&] {
            services_.database.Transact([&] {
                // The file may have been deleted, or announced anew, while its bytes came.
                const auto id = services_.database.FirstRow("SELECT id FROM matter WHERE link = ?", {link});
                announced = id.has_value();
                if (!announced) return;
                file.Keep();
                services_.database.Run("UPDATE matter SET arrived = 1 WHERE link = ?", {link});
                ForgetKept(id->number(0));
            });
        });
        if (!announced) return Refuse(response, kNotFound, "no upload waits at this address");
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
        const std::optional<std::uint64_t> uploader = Uploader(request);
        if (!uploader)
            return Refuse(response, kUnauthorized, "only a player signed in to the game may delete");
        bool mine = true;
        loop_.Invoke([&] {
            Database& database = services_.database;
            database.Transact([&] {
                const auto row = database.FirstRow(
                    (kSelectHolder + std::string("userid = ? AND pid = ? AND name = ?")).c_str(),
                    {request.get_header_value("userid"), request.get_header_value("pid"), *name});
                if (!row) return;
                mine = MayChange(*row, *uploader, request.remote_addr);
                if (!mine) return;
                database.Run("DELETE FROM matter WHERE id = ?", {row->number(0)});
                database.Run("DELETE FROM matter_owners WHERE matter = ?", {row->number(0)});
                database.Run("DELETE FROM matter_addresses WHERE matter = ?", {row->number(0)});
                ForgetKept(row->number(0));
                ForgetUnheld(row->bytes(1));
            });
        });
        if (!mine) return Refuse(response, kForbidden, kNotYours);
        Answer(response, kAccepted, "");
    }

    /// Whether the player may announce anew or delete the file of the row (id, md5, owner, share). A file is
    /// its owner's alone: another's create would take its name and leave the owner's address pointing at
    /// bytes that are gone. Files stored before they had owners are anyone's, as they were then. The server's
    /// own machine and its guests stand for one another there: the editor there acts for a guest while one is
    /// signed in and for the machine when none is, so the machine's files are its guests', and what its
    /// guests announced there is the machine's.
    static bool MayChange(const Database::Row& row, std::uint64_t player, const std::string& address) {
        if (row.bytes(2).empty()) return true;
        const std::uint64_t owner = row.number(2);
        if (owner == player) return true;
        if (!engine::io::IsOwnMachine(address)) return false;
        return owner == kOwnMachinePlayer || (player == kOwnMachinePlayer && IsOwnMachineShare(row.bytes(3)));
    }

    /// Whether files of the share were announced from the server's own machine. That of ::1 takes in the
    /// rest of ::/64 too, whose addresses are unused or old forms of IPv4 ones: what one of those announced
    /// the machine may replace, which no stranger gains by.
    static bool IsOwnMachineShare(const std::string& share) {
        return share == engine::io::AddressShare("127.0.0.1") || share == engine::io::AddressShare("::1");
    }

    /// The file of the row (id, md5, owner, share, arrived, size) is announced anew with the bytes `md5`.
    /// Bytes that had arrived stay, and stay served at their address, until the new ones arrive: an upload
    /// that fails or never ends leaves the file as it was. Bytes that never arrived are no loss.
    void Replaced(std::uint64_t id, const Database::Row& before, const std::string& md5) {
        const std::string& old = before.bytes(1);
        if (old == md5) return;
        if (before.number(4) == 0) return ForgetUnheld(old);
        ForgetKept(id);
        services_.database.Run("INSERT INTO matter_kept (matter, md5, size) VALUES (?, ?, ?)",
                               {id, old, before.number(5)});
    }

    /// The size of the bytes that the file of the row will keep once announced anew with `md5`, as Replaced
    /// leaves them; 0 for a new file.
    std::uint64_t KeptOnceAnnounced(const std::optional<Database::Row>& before, const std::string& md5) {
        if (!before) return 0;
        if (before->number(4) != 0) return before->bytes(1) == md5 ? 0 : before->number(5);
        const auto kept =
            services_.database.FirstRow("SELECT size FROM matter_kept WHERE matter = ?", {before->number(0)});
        return kept ? kept->number(0) : 0;
    }

    /// Lets go of the bytes kept for the file while its new ones came.
    void ForgetKept(std::uint64_t id) {
        const auto kept = services_.database.FirstRow("SELECT md5 FROM matter_kept WHERE matter = ?", {id});
        if (!kept) return;
        services_.database.Run("DELETE FROM matter_kept WHERE matter = ?", {id});
        ForgetUnheld(kept->bytes(0));
    }

    /// Removes the bytes of a file that no announced file names any more, nor keeps. A damaged row may name
    /// any path: only a digest names bytes of the store.
    void ForgetUnheld(const std::string& md5) {
        if (!IsMd5(md5)) return engine::Log::Warning("server: a stored file names no digest: {}", md5);
        if (services_.database.FirstRow(
                "SELECT 1 FROM matter WHERE md5 = ? UNION ALL SELECT 1 FROM matter_kept WHERE md5 = ?",
                {md5, md5}))
            return;
        std::error_code ignored;
        fs::remove(root_ / "matter" / md5, ignored);
    }

    void Store(const httplib::Request& request, httplib::Response& response,
               const httplib::ContentReader& body) {
        const std::string resource =
            "/" + std::string(request.matches[1]) + "/" + std::string(request.matches[2]);
        const std::string authorization = request.get_header_value("Authorization");
        const std::string md5 = request.get_header_value("Content-MD5");
        if (!authorization.starts_with(kSignaturePrefix) || !IsMd5(md5))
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
        const fs::path target = root_ / "store" / engine::io::Sha256Hex(resource);
        std::error_code error;
        const bool replaces = fs::is_regular_file(target, error);
        if (!replaces && !object_room_.TakeObject()) return Refuse(response, kPayloadTooLarge, kStoreFull);
        // Given back unless the object is kept: its room, and the bytes that have come of it.
        struct Taken {
            ~Taken() {
                room.GiveBackBytes(bytes);
                if (object) room.GiveBackObject();
            }
            ObjectRoom& room;
            bool object;
            std::uint64_t bytes = 0;
        } taken{.room = object_room_, .object = !replaces};
        bool full = false;
        ArrivingFile file(target);
        const bool whole = body([&](const char* bytes, std::size_t size) {
            if (file.size() + size > kLargestUpload) return false;
            if (!object_room_.TakeBytes(size)) return !(full = true);
            taken.bytes += size;
            return file.Append(bytes, size);
        });
        if (full) return Refuse(response, kPayloadTooLarge, kStoreFull);
        if (file.unwritten()) throw CannotWrite(target);
        if (!whole) return Refuse(response, kBadRequest, "the object did not arrive whole");
        if (file.Md5() != md5) return Refuse(response, kForbidden, "the request is not signed");
        const std::uint64_t before = replaces ? fs::file_size(target, error) : 0;
        file.Keep();
        taken.bytes = error ? 0 : before;
        taken.object = false;
        response.set_header("ETag", "\"" + md5 + "\"");
    }

    Json Matter(const Database::Row& row) const {
        const std::string& md5 = row.bytes(2);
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
    /// The bytes and the count of the files that the rest of the query picks, each counted with the larger
    /// of its bytes and those it keeps.
    static constexpr const char* kSumCounted =
        "SELECT COALESCE(SUM(MAX(matter.size, COALESCE(matter_kept.size, 0))), 0), COUNT(*) FROM matter "
        "LEFT JOIN matter_kept ON matter.id = matter_kept.matter ";
    /// The row that MayChange and Replaced read.
    static constexpr const char* kSelectHolder =
        "SELECT id, md5, owner, address, arrived, size FROM matter LEFT JOIN matter_owners ON matter.id = "
        "matter_owners.matter "
        "LEFT JOIN matter_addresses ON matter.id = matter_addresses.matter WHERE ";
    static constexpr const char* kStoreFull = "the store holds as many objects as it can";
    static constexpr std::string_view kNotYours = "another player's file has that name";

    engine::io::EventLoop& loop_;
    Services& services_;
    std::function<std::string()> base_url_;
    fs::path root_;
    ObjectRoom object_room_{root_ / "store", services_.settings.object_store_bytes,
                            services_.settings.object_store_objects};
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
