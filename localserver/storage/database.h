#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace localserver {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Makes the server's folder when it is missing, for its owner alone, and returns it. Throws StorageError.
std::string MakeServerFolder(const std::string& folder);

/// The server's SQLite file. Values reach a statement only as its "?" parameters. Failures throw
/// StorageError.
class Database {
public:
    using Parameters = std::initializer_list<std::variant<std::uint64_t, std::string_view>>;

    /// One row of a result; NULL reads as 0 or no bytes.
    class Row {
    public:
        explicit Row(std::vector<std::string> cells) : cells_(std::move(cells)) {}
        const std::string& bytes(std::size_t column) const { return cells_.at(column); }
        std::uint64_t number(std::size_t column) const {
            return bytes(column).empty() ? 0 : std::stoull(bytes(column));
        }

    private:
        std::vector<std::string> cells_;
    };

    /// Opens the database in `folder`, making both when they are missing.
    explicit Database(const std::string& folder);

    std::vector<Row> Run(const char* sql, Parameters parameters = {});
    std::optional<Row> FirstRow(const char* sql, Parameters parameters = {});

    /// Runs `work` as one transaction, which is on disk on return, and undone if `work` throws.
    void Transact(const std::function<void()>& work);
    /// Has `mend` run after the transaction under way is undone, latest first, for what is kept beside the
    /// file of what the transaction stored. Outside a transaction nothing can be undone and `mend` is
    /// dropped. A mend must not throw.
    void OnUndo(std::function<void()> mend);

    /// A number never given out before. All lie above the guids of robots and creatures.
    std::uint64_t NewGuid();

    /// The version of what the stored records mean, as the file was found: 0 for a file made just now.
    int version() const { return version_; }
    /// Marks the file as holding records of `version`; within a transaction, undone with it.
    void SetVersion(int version);

private:
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

    void Open(const std::string& folder);
    void Check(int status) const;
    /// The statement of that text, prepared the first time only: the server runs the same few again and
    /// again, and parsing them took more than running them.
    sqlite3_stmt* Prepared(const char* sql);
    /// Ends the transaction's bookkeeping, running its mends when it was undone.
    void Settle(bool undone);

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
    int version_ = 0;
    bool transacting_ = false;
    std::vector<std::function<void()>> mends_;
    /// After the handle, so that they are finalized before it closes.
    std::unordered_map<std::string, Statement> statements_;
};

}  // namespace localserver
