#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct zip;

namespace engine::io {

/// Closes an archive without writing it.
struct ZipDiscarder {
    void operator()(zip* archive) const;
};

/// Unpacks a ZIP archive entry by entry. Every operation throws IoError.
class ZipReader {
public:
    explicit ZipReader(std::string path);

    std::size_t entry_count() const;
    std::string entry_name(std::size_t index) const;

    /// Writes the entry below `folder`, creating folders and replacing an older file. A backslash in the name
    /// separates folders; a name that is absolute or contains ".." is refused.
    void Extract(std::size_t index, const std::string& folder) const;

private:
    std::string path_;
    std::unique_ptr<zip, ZipDiscarder> archive_;
};

/// Packs files into a new ZIP archive, which exists once Finish has returned. Every operation throws IoError.
class ZipWriter {
public:
    explicit ZipWriter(std::string path);

    /// Deflated at level 6 and dated now.
    void AddFile(const std::string& entry_name, const std::string& file_path);
    void Finish();

private:
    std::string path_;
    std::unique_ptr<zip, ZipDiscarder> archive_;
};

}  // namespace engine::io
