#include "host/core/disk_refusal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Tavrin::Files {
namespace {

const char* Refused(DiskAccess access) {
    switch (access) {
        case DiskAccess::Open:
            return "cannot open ";
        case DiskAccess::Write:
            return "cannot write ";
        case DiskAccess::Sync:
            break;
    }
    return "cannot sync ";
}

}  // namespace

void EnsureDiskAllows(DiskAccess access, const std::string& path) {
    if (!DiskRefusal) return;
    if (const int refused = DiskRefusal(access); refused != 0)
        throw std::system_error(refused, std::generic_category(), Refused(access) + path);
}

void SyncToDisk(int fd, const std::string& path) {
    EnsureDiskAllows(DiskAccess::Sync, path);
    if (::fsync(fd) != 0)
        throw std::system_error(errno, std::generic_category(), Refused(DiskAccess::Sync) + path);
}

void SyncFolder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), Refused(DiskAccess::Sync) + path);
    try {
        SyncToDisk(fd, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

}  // namespace Tavrin::Files
