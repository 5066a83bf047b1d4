/*
 * Moves a file's chunks between memory and one container file, through a single C stream that
 * serves both directions. Each transfer first seeks to its slot, which C also requires when an
 * update stream turns from reading to writing or back. The slot records belong to the caller:
 * reading follows them, writing fills them in. Once disposed, the stream is null and no transfer
 * may follow.
 */
#include "host/core/vf_stream.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "host/core/app_config.h"
#include "host/core/client_console.h"
#include "host/core/disk_refusal.h"
#include "host/core/real_now.h"
#include "host/core/vfs_manager.h"

namespace Tavrin::Files {
namespace {

// Reads errno, so it must directly follow the call that failed.
[[noreturn]] void FailOn(const std::string& what, const std::string& path) {
    throw std::system_error(errno, std::generic_category(), what + " " + path);
}

std::runtime_error EndsBefore(const std::string& file_name, const std::string& container,
                              std::int32_t offset) {
    return std::runtime_error(Client::Console::Format("{0}: the container {1} ends before its slot at {2}",
                                                      {file_name, container, offset}));
}

}  // namespace

VFStream::VFStream(std::string container_name)
    : name_(std::move(container_name)), localtion_(AppConfig::GetLocalFilePath(name_)) {
    EnsureDiskAllows(DiskAccess::Open, localtion_);
    // "w+b" would empty an existing container, so it is kept for a missing one; "r+b" keeps the
    // contents.
    if (!std::filesystem::exists(localtion_)) file_.reset(std::fopen(localtion_.c_str(), "w+b"));
    if (!file_) file_.reset(std::fopen(localtion_.c_str(), "r+b"));
    if (!file_) FailOn("cannot open the container", localtion_);
    lastAccessTime_ = RealNow();
}

BinaryExtension::Bytes VFStream::ReadData(const std::string& file_name,
                                          std::vector<const VFSOptions*> slots) {
    // The list is the method's own copy, so the caller's order stays as it was.
    std::ranges::stable_sort(slots, {}, &VFSOptions::sort);
    std::size_t total = 0;
    for (const VFSOptions* slot : slots) total += static_cast<std::size_t>(slot->lenght);
    BinaryExtension::Bytes bytes(total);
    std::size_t filled = 0;
    for (const VFSOptions* slot : slots) {
        const auto length = static_cast<std::size_t>(slot->lenght);
        // Lengths of 4, 4 and 2 land at 0, 4 and 8 of a 10-byte result; one short read discards it
        // all.
        if (std::fseek(file_.get(), slot->offset, SEEK_SET) != 0 ||
            std::fread(bytes.data() + filled, 1, length, file_.get()) != length) {
            throw EndsBefore(file_name, name_, slot->offset);
        }
        filled += length;
        Client::Console::WriteLine(Client::Console::Format(
            "Read {0} Data With:{1} Index:{2} Offset:{3} Lenght:{4}",
            {file_name, name_, static_cast<int>(slot->sort), slot->offset, slot->lenght}));
    }
    lastAccessTime_ = RealNow();
    return bytes;
}

void VFStream::WriteData(const std::string& file_name, const BinaryExtension::Bytes& bytes,
                         const std::vector<VFSOptions*>& slots, std::size_t slot_size) {
    // Ten bytes in slots of 4 give chunks of 4, 4 and 2; no bytes write nothing. The slot size
    // must not be zero.
    for (std::size_t k = 0; k * slot_size < bytes.size(); ++k) {
        VFSOptions& slot = *slots.at(k);
        const std::size_t length = std::min(slot_size, bytes.size() - k * slot_size);
        EnsureDiskAllows(DiskAccess::Write, localtion_);
        // Flushing here brings out a failed buffered write before the slot's record changes.
        // Chunks already written keep their new records.
        if (std::fseek(file_.get(), slot.offset, SEEK_SET) != 0 ||
            std::fwrite(bytes.data() + k * slot_size, 1, length, file_.get()) != length ||
            std::fflush(file_.get()) != 0) {
            FailOn("cannot write to the container", localtion_);
        }
        Client::Console::WriteLine(
            Client::Console::Format("{0} Write To VFS:{1} Sort:{2} Offset:{3}",
                                    {file_name, name_, static_cast<int>(k), slot.offset}));
        slot.lenght = static_cast<std::int32_t>(length);
        slot.sort = static_cast<std::uint8_t>(k);
        slot.name = file_name;
        slot.vfsName = name_;
    }
    // Before any index names these chunks.
    SyncToDisk(fileno(file_.get()), localtion_);
    lastAccessTime_ = RealNow();
}

std::int64_t VFStream::Size() {
    // Leaves the position at the end, which is harmless because every transfer seeks first.
    if (std::fseek(file_.get(), 0, SEEK_END) != 0) FailOn("cannot read the container", localtion_);
    const long end = std::ftell(file_.get());
    if (end < 0) FailOn("cannot read the container", localtion_);
    return end;
}

void VFStream::Dispose() {
    lastAccessTime_ = 0;
    // The check matters: fflush on null would flush every open output stream. It also lets the
    // destructor follow an explicit Dispose.
    if (file_) std::fflush(file_.get());
    file_.reset();
}

}  // namespace Tavrin::Files
