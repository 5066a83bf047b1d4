#include "host/core/disk_refusal.h"

#include <system_error>

namespace Tavrin::Files {

void EnsureDiskAllows(DiskAccess access, const std::string& path) {
    if (!DiskRefusal) return;
    if (const int refused = DiskRefusal(access); refused != 0)
        throw std::system_error(refused, std::generic_category(),
                                (access == DiskAccess::Open ? "cannot open " : "cannot write ") + path);
}

}  // namespace Tavrin::Files
