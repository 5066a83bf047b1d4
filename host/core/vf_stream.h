#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/core/binary_extension.h"

namespace Tavrin::Files {

struct VFSOptions;

/// One open container of the file store: a file divided into fixed-size slots.
class VFStream {
public:
    /// Opens the container for reading and writing, creating it empty when it is missing.
    explicit VFStream(std::string container_name);
    ~VFStream() { Dispose(); }
    VFStream(const VFStream&) = delete;
    VFStream& operator=(const VFStream&) = delete;

    /// The chunks of `slots`, in the order of their `sort`, which the caller has held against `Size`. Fails
    /// where the container ends before a slot does.
    BinaryExtension::Bytes ReadData(const std::string& file_name, std::vector<const VFSOptions*> slots);
    /// Writes chunk k of the bytes into `slots[k]` and records it there; the slots must be enough. Returns
    /// once the chunks are on the disk.
    void WriteData(const std::string& file_name, const BinaryExtension::Bytes& bytes,
                   const std::vector<VFSOptions*>& slots, std::size_t slot_size);
    /// The container's length in bytes.
    std::int64_t Size();
    void Dispose();

    const std::string& name() const { return name_; }
    float lastAccessTime() const { return lastAccessTime_; }

private:
    std::string name_;
    std::string localtion_;
    float lastAccessTime_ = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, &std::fclose};
};

}  // namespace Tavrin::Files
