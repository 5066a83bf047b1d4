/*
 * Reads and writes zip archives through libzip and turns its failures into IoError with the path
 * in front. ZipReader opens a file or a buffer in memory and checks each entry it unpacks against
 * its recorded size. ZipWriter only registers files in AddFile; their contents are read and
 * compressed when Finish closes the archive, so they must stay in place until then. With a block
 * size, that reading goes through ServeBlocks, which libzip calls back. An archive not finished is
 * discarded without being written.
 */
#include "engine/io/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/io/files.h"
#include "engine/io/io_error.h"

namespace engine::io {
namespace {

namespace fs = std::filesystem;

constexpr zip_uint32_t kDeflateLevel = 6;

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw IoError(path + ": " + reason);
}

zip* Open(const std::string& path, int flags) {
    int code = 0;
    if (zip* archive = zip_open(path.c_str(), flags, &code)) return archive;
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied before zip_error_fini, which may free the text.
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    Fail(path, reason);
}

// Compares whole components: "a/../b" is refused although it would stay inside, while "a..b"
// passes.
bool LeavesFolder(const fs::path& name) {
    return name.empty() || name.is_absolute() || std::find(name.begin(), name.end(), "..") != name.end();
}

std::string NameOf(zip* archive, std::size_t index, const std::string& path) {
    // Raw gives the bytes as stored, without libzip's guess at their encoding. The text belongs to
    // the archive, so it is returned as a copy.
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!name) Fail(path, zip_strerror(archive));
    return name;
}

std::size_t RecordedSize(zip* archive, std::size_t index, const std::string& path) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0) Fail(path, zip_strerror(archive));
    // libzip marks in valid which fields it filled in; without this bit, size means nothing.
    if (!(stat.valid & ZIP_STAT_SIZE)) Fail(path, "an entry without a size");
    return stat.size;
}

/// The entry's bytes, which must be as many as the directory records: the library unpacks all that the
/// compressed data holds, whatever the record says, and the readers' limits go by the record.
std::string ReadEntry(zip* archive, std::size_t index, const std::string& path) {
    const std::size_t recorded = RecordedSize(archive, index, path);
    // Closes the entry on every way out, including the exceptions below.
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(zip_fopen_index(archive, index, 0),
                                                                   zip_fclose);
    if (!entry) Fail(path, zip_strerror(archive));
    std::string bytes;
    std::array<char, 16 * 1024> block;
    // Zero is the end of the entry; an error is negative, so it enters the loop and is caught
    // there.
    while (const zip_int64_t count = zip_fread(entry.get(), block.data(), block.size())) {
        if (count < 0) Fail(path, zip_file_strerror(entry.get()));
        bytes.append(block.data(), count);
        // Bounds the memory by one block over the record: an entry recorded as 100 bytes that
        // unpacks to a gigabyte stops after the first block, at 16384 bytes at most.
        if (bytes.size() > recorded) break;
    }
    if (bytes.size() != recorded) {
        Fail(path, "the entry \"" + NameOf(archive, index, path) +
                       "\" does not unpack to the size that the archive records");
    }
    return bytes;
}

/// A file that the archive reads block by block as it is written, holding one block at a time.
struct BlockSource {
    std::string path;
    std::size_t block_size;
    std::ifstream file;
    std::uintmax_t left = 0;  ///< Bytes not yet read into a block.
    std::string block;
    std::size_t served = 0;  ///< Of the block, handed to the archive.
    zip_error_t error{};
};

// The -1 tells libzip that the command failed; it then fetches the stored error with
// ZIP_SOURCE_ERROR.
zip_int64_t Failed(BlockSource& source, int code) {
    zip_error_set(&source.error, code, errno);
    return -1;
}

// The state is the BlockSource made by AddFile. Each open starts again from the beginning of the
// file, and reads then run forward only, as no seeking is offered.
zip_int64_t ServeBlocks(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    BlockSource& source = *static_cast<BlockSource*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN: {
            std::error_code error;
            // Fixes how much will be read: bytes appended later are left out, and a file that
            // shrinks makes a read fail.
            source.left = fs::file_size(source.path, error);
            source.file.open(source.path, std::ios::binary);
            if (error || !source.file) return Failed(source, ZIP_ER_OPEN);
            source.block.clear();
            source.served = 0;
            return 0;
        }
        case ZIP_SOURCE_READ: {
            // Refills only when the block is used up. For 2500 bytes in blocks of 1000, requests
            // of 600 get 600, 400, 600, 400 and 500, then 0, which libzip takes as the end.
            if (source.served == source.block.size() && source.left > 0) {
                source.block.resize(std::min<std::uintmax_t>(source.block_size, source.left));
                // Asks for exactly the block's size, so a short read counts as a failure.
                if (!source.file.read(source.block.data(), static_cast<std::streamsize>(source.block.size())))
                    return Failed(source, ZIP_ER_READ);
                source.left -= source.block.size();
                source.served = 0;
            }
            const std::size_t count = std::min<zip_uint64_t>(length, source.block.size() - source.served);
            std::memcpy(data, source.block.data() + source.served, count);
            source.served += count;
            return static_cast<zip_int64_t>(count);
        }
        case ZIP_SOURCE_CLOSE:
            source.file.close();
            source.block = {};
            return 0;
        case ZIP_SOURCE_STAT:
            // No field is marked valid, so libzip is told no size in advance. The return value is
            // the size of the structure, as libzip expects.
            zip_stat_init(static_cast<zip_stat_t*>(data));
            return sizeof(zip_stat_t);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source.error, data, length);
        // The last call for this source, which owns its state; nothing may touch it afterwards.
        case ZIP_SOURCE_FREE:
            zip_error_fini(&source.error);
            delete &source;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The -1 ends the variable argument list.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return Failed(source, ZIP_ER_OPNOTSUPP);
    }
}

}  // namespace

void ZipDiscarder::operator()(zip* archive) const { zip_discard(archive); }

ZipReader::ZipReader(std::string path) : path_(std::move(path)), archive_(Open(path_, ZIP_RDONLY)) {}

ZipReader::ZipReader(std::string name, std::shared_ptr<const std::string> bytes)
    : path_(std::move(name)), bytes_(std::move(bytes)) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer in our hands: libzip neither copies nor frees it, so bytes_ has to
    // stay alive as long as the archive.
    zip_source_t* source = zip_source_buffer_create(bytes_->data(), bytes_->size(), 0, &error);
    zip* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        // An opened archive takes over the source; after a failed open it is still ours to free.
        if (source) zip_source_free(source);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        Fail(path_, reason);
    }
    zip_error_fini(&error);
    archive_.reset(archive);
}

std::size_t ZipReader::entry_size(std::size_t index) const {
    return RecordedSize(archive_.get(), index, path_);
}

std::string ZipReader::Read(std::size_t index, std::size_t limit) const {
    // Checked before anything is unpacked. ReadEntry then insists on the recorded size, so the
    // limit holds for the real bytes too.
    if (entry_size(index) > limit) Fail(path_, "the entry \"" + entry_name(index) + "\" is too large");
    return ReadEntry(archive_.get(), index, path_);
}

std::size_t ZipReader::entry_count() const { return zip_get_num_entries(archive_.get(), 0); }

std::string ZipReader::entry_name(std::size_t index) const { return NameOf(archive_.get(), index, path_); }

void ZipReader::Extract(std::size_t index, const std::string& folder) const {
    std::string name = entry_name(index);
    // Comes before the check, so that "..\\x" is split into components and refused on systems
    // where a backslash is an ordinary character.
    std::ranges::replace(name, '\\', '/');
    if (LeavesFolder(name)) Fail(path_, "the entry \"" + name + "\" would leave the folder");

    const fs::path target = fs::path(folder) / name;
    // A name that ends in a slash is a folder and has no contents to write.
    if (!name.ends_with('/')) return WriteFile(target, ReadEntry(archive_.get(), index, path_));
    std::error_code error;
    fs::create_directories(target, error);
    if (error) Fail(target, error.message());
}

ZipWriter::ZipWriter(std::string path)
    : path_(std::move(path)), archive_(Open(path_, ZIP_CREATE | ZIP_TRUNCATE)) {}

void ZipWriter::AddFile(const std::string& entry_name, const std::string& file_path,
                        std::optional<std::time_t> date, std::optional<std::size_t> read_block) {
    if (!archive_) Fail(path_, "already finished");
    zip* archive = archive_.get();
    zip_source_t* source = nullptr;
    if (!read_block) {
        source = zip_source_file(archive, file_path.c_str(), 0, 0);
    } else if (!fs::is_regular_file(file_path) || *read_block == 0) {
        Fail(file_path, "not a file that can be read in blocks");
    } else {
        // Owned by the source once that exists, and deleted through ZIP_SOURCE_FREE; only when
        // creation fails is it deleted here.
        auto* blocks = new BlockSource{.path = file_path, .block_size = *read_block};
        zip_error_init(&blocks->error);
        source = zip_source_function(archive, ServeBlocks, blocks);
        if (!source) {
            zip_error_fini(&blocks->error);
            delete blocks;
        }
    }
    if (!source) Fail(file_path, zip_strerror(archive));
    // On success the archive owns the source, on failure the caller still does. Without the
    // overwrite flag, a name that is already present is an error.
    const zip_int64_t index = zip_file_add(archive, entry_name.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) zip_source_free(source);
    if (index < 0 || zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
        zip_file_set_mtime(archive, index, date.value_or(std::time(nullptr)), 0) != 0) {
        Fail(path_, zip_strerror(archive));
    }
}

void ZipWriter::Finish() {
    if (!archive_) Fail(path_, "already finished");
    // Asked before the close, after which the archive is gone.
    const bool empty = zip_get_num_entries(archive_.get(), 0) == 0;
    // A failed close leaves the archive open and still owned, so its error can be read here and
    // the destructor can discard it.
    if (zip_close(archive_.get()) != 0) Fail(path_, zip_strerror(archive_.get()));
    // A reset would discard an archive that is already freed. The null pointer left behind also
    // marks the writer as finished.
    static_cast<void>(archive_.release());  // Freed by the successful close.

    // The library writes no file for no entries; an empty archive is its end record alone.
    if (empty) WriteFile(path_, std::string("PK\5\6").append(18, '\0'));
}

}  // namespace engine::io
