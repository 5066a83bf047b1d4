#pragma once

#include <cstddef>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

struct zip;

namespace engine::io {

/// Closes an archive without writing it.
struct ZipDiscarder {
    void operator()(zip* archive) const;
};

/// Unpacks a ZIP archive entry by entry. Every operation throws IoError, and so does an entry that unpacks to
/// another size than its directory records.
class ZipReader {
public:
    explicit ZipReader(std::string path);
    /// Reads an archive held in memory; `name` stands for it in messages.
    ZipReader(std::string name, std::shared_ptr<const std::string> bytes);

    std::size_t entry_count() const;
    std::string entry_name(std::size_t index) const;
    /// The entry's unpacked size, as its directory records it.
    std::size_t entry_size(std::size_t index) const;
    /// The entry's unpacked bytes; more than `limit` of them is refused before they are read.
    std::string Read(std::size_t index, std::size_t limit) const;

    /// Writes the entry below `folder`, creating folders and replacing an older file. A backslash in the name
    /// separates folders; a name that is absolute or contains ".." is refused.
    void Extract(std::size_t index, const std::string& folder) const;

private:
    std::string path_;
    std::shared_ptr<const std::string> bytes_;
    std::unique_ptr<zip, ZipDiscarder> archive_;
};

/// Packs files into a new ZIP archive, which exists once Finish has returned. Every operation throws IoError.
class ZipWriter {
public:
    explicit ZipWriter(std::string path);

    /// Deflated at level 6 and dated `date`, or now: a fixed date makes the same files the same archive. The
    /// file is read while Finish writes the archive, in blocks of at most `read_block` bytes when that is
    /// given.
    void AddFile(const std::string& entry_name, const std::string& file_path,
                 std::optional<std::time_t> date = std::nullopt,
                 std::optional<std::size_t> read_block = std::nullopt);
    void Finish();

private:
    std::string path_;
    std::unique_ptr<zip, ZipDiscarder> archive_;
};

}  // namespace engine::io
