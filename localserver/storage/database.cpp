/*
 * Opens the server's SQLite file and runs every statement on it. Opening makes the folder and the
 * file, then applies the schema. After that, each query goes through Run, which takes a cached
 * prepared statement, binds the parameters, copies out the rows and leaves the statement reset.
 * Transact wraps a callback in a transaction on the same connection, and callbacks registered
 * meanwhile with OnUndo put memory back in step with the file if it is undone. SQLite's error
 * codes become StorageError in Check.
 */
#include "localserver/storage/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace localserver {
namespace {

// How long SQLite keeps retrying while another connection holds a lock, before the call fails as
// busy.
constexpr int kBusyTimeoutMs = 5000;

// The last statement writes even to a database that exists, so that a read-only one is noticed at once.
// In WAL mode a commit has reached the operating system by the time it returns, so a server that is killed
// loses nothing that it has answered; only a power cut may take the last commits back, and never the
// database's consistency. Syncing each commit to the disk as well would halve the sign-ins a second.
constexpr const char* kSchema = R"(
    PRAGMA journal_mode = WAL;
    PRAGMA synchronous = NORMAL;
    BEGIN IMMEDIATE;
    CREATE TABLE IF NOT EXISTS guids (last INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS accounts (
        guid INTEGER PRIMARY KEY,
        username BLOB UNIQUE,
        password_hash BLOB,
        token_hash BLOB UNIQUE,
        reconnect_hash BLOB);
    CREATE TABLE IF NOT EXISTS players (guid INTEGER PRIMARY KEY, record BLOB NOT NULL);
    CREATE TABLE IF NOT EXISTS friend_requests (
        receiver INTEGER NOT NULL,
        sender INTEGER NOT NULL,
        greeting BLOB NOT NULL,
        PRIMARY KEY (receiver, sender));
    CREATE TABLE IF NOT EXISTS withdrawals (
        guid INTEGER PRIMARY KEY,
        player_guid INTEGER NOT NULL,
        amount INTEGER NOT NULL,
        tokens INTEGER NOT NULL,
        status INTEGER NOT NULL,
        ctime INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS matter (
        id INTEGER PRIMARY KEY,
        userid BLOB NOT NULL,
        pid BLOB NOT NULL,
        name BLOB NOT NULL,
        sid BLOB NOT NULL,
        md5 BLOB NOT NULL,
        size INTEGER NOT NULL,
        type BLOB NOT NULL,
        audit_status BLOB NOT NULL,
        link BLOB UNIQUE NOT NULL,
        arrived INTEGER NOT NULL,
        UNIQUE (userid, pid, name));
    CREATE TABLE IF NOT EXISTS matter_owners (matter INTEGER PRIMARY KEY, owner INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS matter_addresses (matter INTEGER PRIMARY KEY, address BLOB NOT NULL);
    CREATE INDEX IF NOT EXISTS matter_addresses_by_address ON matter_addresses (address);
    CREATE INDEX IF NOT EXISTS matter_by_md5 ON matter (md5);
    CREATE TABLE IF NOT EXISTS matter_kept (
        matter INTEGER PRIMARY KEY,
        md5 BLOB NOT NULL,
        size INTEGER NOT NULL DEFAULT 0);
    CREATE INDEX IF NOT EXISTS matter_kept_by_md5 ON matter_kept (md5);
    CREATE TABLE IF NOT EXISTS relations (
        owner INTEGER NOT NULL,
        target INTEGER NOT NULL,
        kind INTEGER NOT NULL,
        guid INTEGER NOT NULL UNIQUE,
        gold INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (owner, target));
    CREATE TABLE IF NOT EXISTS refusing_requests (guid INTEGER PRIMARY KEY);
    CREATE TABLE IF NOT EXISTS private_lines (
        receiver INTEGER NOT NULL,
        sender INTEGER NOT NULL,
        text BLOB NOT NULL,
        time INTEGER NOT NULL,
        session INTEGER NOT NULL);
    CREATE INDEX IF NOT EXISTS private_lines_by_receiver ON private_lines (receiver);
    CREATE TABLE IF NOT EXISTS mails (guid INTEGER PRIMARY KEY, owner INTEGER NOT NULL, record BLOB NOT NULL);
    CREATE INDEX IF NOT EXISTS mails_by_owner ON mails (owner);
    CREATE TABLE IF NOT EXISTS robots (guid INTEGER PRIMARY KEY);
    INSERT INTO guids SELECT 1000000 WHERE NOT EXISTS (SELECT * FROM guids);
    COMMIT;
)";

// SQLite integers are signed, so a number from 2^63 up is stored as negative and comes back whole:
// 2^64 - 1 is bound as -1, read as the text "-1", and std::stoull wraps that to 2^64 - 1 again.
int Bind(sqlite3_stmt* statement, int index, std::uint64_t number) {
    return sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(number));
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the caller's bytes must outlive
// the run; Run clears the bindings before it returns.
int Bind(sqlite3_stmt* statement, int index, std::string_view bytes) {
    // A null pointer would bind NULL rather than no bytes.
    return sqlite3_bind_blob64(statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                               SQLITE_STATIC);
}

// Reading a column as a blob turns an integer into its decimal text, which Row::number parses
// back. The blob is asked for before its size, since that conversion settles the size. SQLite
// returns a null pointer for NULL and for an empty blob alike, so both leave the cell empty.
Database::Row ReadRow(sqlite3_stmt* statement) {
    std::vector<std::string> cells(sqlite3_column_count(statement));
    for (int column = 0; std::string & cell : cells) {
        if (const void* bytes = sqlite3_column_blob(statement, column)) {
            cell.assign(static_cast<const char*>(bytes), sqlite3_column_bytes(statement, column));
        }
        ++column;
    }
    return Database::Row(std::move(cells));
}

[[noreturn]] void CannotKeepPlayers(const std::string& folder, const std::string& cause) {
    throw StorageError("cannot keep the players in the folder \"" + folder + "\": " + cause);
}

}  // namespace

// What the folder and the database are made with: the players' secrets are no one else's business.
std::string MakeServerFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(folder, error) && fs::create_directories(folder, error)) {
        // Reached only when the folder was made just now; one that already exists keeps the
        // permissions it has.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    if (error) CannotKeepPlayers(folder, error.message());
    return folder;
}

Database::Database(const std::string& folder) : handle_(nullptr, sqlite3_close) {
    MakeServerFolder(folder);
    try {
        Open(folder);
    } catch (const StorageError& error) {
        CannotKeepPlayers(folder, error.what());
    }
}

void Database::Open(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string path = (fs::absolute(folder) / "server.sqlite").string();
    // Makes the file ahead of SQLite so that it starts out readable by its owner only; SQLite
    // gives its journal files the same mode. A failure here is left for sqlite3_open to report.
    // The descriptor is closed before SQLite opens the file, because closing one drops the
    // process's POSIX locks on that file.
    if (const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
    sqlite3* handle = nullptr;
    const int status = sqlite3_open(path.c_str(), &handle);
    // SQLite may hand out a handle even when opening fails: it holds the error message that Check
    // reads, and still has to be closed.
    handle_.reset(handle);
    Check(status);
    Check(sqlite3_busy_timeout(handle, kBusyTimeoutMs));
    version_ = static_cast<int>(Run("PRAGMA user_version").at(0).number(0));
    // If a statement of the schema fails, the constructor throws and closing the handle rolls the
    // open transaction back.
    Check(sqlite3_exec(handle, kSchema, nullptr, nullptr, nullptr));
}

void Database::SetVersion(int version) {
    Run(("PRAGMA user_version = " + std::to_string(version)).c_str());
    version_ = version;
}

void Database::Check(int status) const {
    // The message belongs to the connection's latest call, so a status must be checked before
    // another call is made.
    if (status != SQLITE_OK && status != SQLITE_DONE) throw StorageError(sqlite3_errmsg(handle_.get()));
}

sqlite3_stmt* Database::Prepared(const char* sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        // On failure this throws before the insertion below, so a text that does not parse is
        // never cached.
        Check(sqlite3_prepare_v2(handle_.get(), sql, -1, &statement, nullptr));
        found = statements_.emplace(sql, Statement(statement, sqlite3_finalize)).first;
    }
    return found->second.get();
}

std::vector<Database::Row> Database::Run(const char* sql, Parameters parameters) {
    sqlite3_stmt* const statement = Prepared(sql);
    // Ready for its next run, with no parameter left pointing at the caller's bytes, however this one ends.
    const auto reset = [](sqlite3_stmt* used) {
        sqlite3_reset(used);
        return sqlite3_clear_bindings(used);
    };
    const std::unique_ptr<sqlite3_stmt, decltype(reset)> cleanup(statement, reset);
    // SQLite numbers parameters from 1: {guid, hash} binds guid to the first "?" and hash to the
    // second. A "?" without a value reads as NULL, and a value too many fails the check.
    for (int index = 1; const auto& parameter : parameters) {
        Check(std::visit([&](auto value) { return Bind(statement, index++, value); }, parameter));
    }
    std::vector<Row> rows;
    int status = SQLITE_OK;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) rows.push_back(ReadRow(statement));
    Check(status);
    return rows;
}

std::optional<Database::Row> Database::FirstRow(const char* sql, Parameters parameters) {
    // The statement runs to its end even though one row is kept, so a write takes full effect.
    std::vector<Row> rows = Run(sql, parameters);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

void Database::Transact(const std::function<void()>& work) {
    // Takes the write lock at once, so that work cannot find it taken halfway through. It stands
    // outside the try: when it fails, as it does inside another transaction, there is nothing of
    // its own to roll back.
    Run("BEGIN IMMEDIATE");
    transacting_ = true;
    try {
        work();
        // Inside the try, so that a failed commit is undone like a failure of the work.
        Run("COMMIT");
    } catch (...) {
        // Mends what was kept beside the file once the file is back as it was, also when that fails.
        const struct Undone {
            ~Undone() { database.Settle(/*undone=*/true); }
            Database& database;
        } undone{*this};
        // Some failures end the transaction by themselves.
        if (!sqlite3_get_autocommit(handle_.get())) Run("ROLLBACK");
        throw;
    }
    Settle(/*undone=*/false);
}

void Database::Settle(bool undone) {
    transacting_ = false;
    // Emptied before any mend runs, so that nothing carries over into the next transaction; after
    // a commit the mends are simply dropped.
    std::vector<std::function<void()>> mends = std::exchange(mends_, {});
    if (undone) {
        // If a value went from 1 to 2 to 3, the mends restore 2 and then 1; in the order of
        // registration they would end at 2.
        for (auto mend = mends.rbegin(); mend != mends.rend(); ++mend) (*mend)();
    }
}

void Database::OnUndo(std::function<void()> mend) {
    if (transacting_) mends_.push_back(std::move(mend));
}

std::uint64_t Database::NewGuid() {
    // Steps and reads the counter in one statement. It is seeded with 1000000, so the first number
    // given out is 1000001.
    return Run("UPDATE guids SET last = last + 1 RETURNING last").at(0).number(0);
}

}  // namespace localserver
