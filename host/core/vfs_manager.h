#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/core/binary_extension.h"
#include "host/core/runnable.h"
#include "host/core/singleton.h"
#include "host/core/vf_stream.h"

namespace Tavrin::Files {

/// One slot of a container, as the index "vfs.ini" records it. A free slot has `lenght` 0.
struct VFSOptions {
    std::uint8_t sort = 0;  ///< Which chunk of its file the slot holds.
    std::string name;
    std::int32_t offset = 0;
    std::int32_t lenght = 0;
    std::string vfsName;
    std::uint32_t version = 0;
    std::uint32_t crc = 0;
};

using Bytes = BinaryExtension::Bytes;
using BytesTask = Execute::Runnable<Bytes>;

/// The launcher's file store: named files packed into the slots of a few container files under the data
/// folder, with the index "vfs.ini" saying which slot holds which chunk. A write lands in free slots and the
/// index is replaced whole only then, so a write that fails or is cut off leaves the old file readable.
/// Version and crc are accepted and never compared.
class VFSManager : public Singleton<VFSManager> {
public:
    VFSManager();
    ~VFSManager();

    bool Exists(const std::string& name, std::uint32_t version = 0, std::uint32_t crc = 0) const;
    /// Fails with the name as the message when there is no such file, and with the reason when the file was
    /// refused as damaged.
    Bytes ReadData(const std::string& name, std::uint32_t version = 0, std::uint32_t crc = 0);
    /// An empty file deletes the name. Fails with "vfs error ..." when the file is larger than a container.
    void WriterData(const std::string& name, const Bytes& bytes, std::uint32_t version = 0,
                    std::uint32_t crc = 0);
    /// Shared by name with any other task of the name; runs after the frame.
    std::shared_ptr<BytesTask> ReadDataAsync(const std::string& name, std::uint32_t version = 0,
                                             std::uint32_t crc = 0);
    /// Completes with the bytes. A write asked for while a task of the name is still registered queues
    /// behind it in that task.
    std::shared_ptr<BytesTask> WriteDataAsync(const std::string& name, Bytes bytes, std::uint32_t version = 0,
                                              std::uint32_t crc = 0);
    /// The most that one file may hold: a container's slots, or without containers nothing but the disk.
    std::optional<std::size_t> LargestFile() const;
    /// Frees the name's slots in memory; the next save makes that last.
    void Delete(const std::string& name);
    /// The open container to write `length` bytes into: the first with enough free slots, else a new one.
    VFStream& GetStream(std::size_t length);
    /// Replaces the index file whole.
    void SaveOptions();
    void OpenFileWindow(const std::string& /*path*/) {}

    const std::vector<VFSOptions>& optionsList() const { return optionsList_; }
    const std::vector<std::unique_ptr<VFStream>>& vfsList() const { return vfsList_; }

private:
    struct Placement {
        VFStream* stream;
        std::vector<std::size_t> slots;
    };

    void LoadOptions();
    Placement Place(std::size_t length);
    VFStream& Open(const std::string& container_name);
    void WriteIndex(const std::vector<VFSOptions>& options) const;
    std::string NewContainerName() const;
    void OnUpdate();
    void Dispose();

    bool isUseVfs_ = true;
    int vfsFileCount_ = 20;
    std::size_t vfsFileLenght_ = 2097152;
    float cacheTime_ = 60;

    std::vector<VFSOptions> optionsList_;
    std::vector<std::unique_ptr<VFStream>> vfsList_;
    /// The files refused as damaged, with the message their reads fail with until they are written anew.
    std::map<std::string, std::string> damaged_;
    /// Whether the index on the disk still gives refused files slots that are free here, which a write's
    /// chunks may fill before its own index is on the disk.
    bool index_behind_ = false;
    std::mutex lock_;
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace Tavrin::Files
