#include "engine/desktop/loader_tables.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::desktop {
namespace {

/// Read while a library is relocated, and never again. The table of the lazily bound calls is read again at
/// each one's first call, so it stays.
constexpr std::array<std::string_view, 3> kRelocationTables = {".rela.dyn", ".rel.dyn", ".relr.dyn"};
/// Read for each symbol looked up in a library: thousands while libraries are relocated, then a few.
constexpr std::array<std::string_view, 5> kSymbolTables = {".dynsym", ".dynstr", ".gnu.hash", ".hash",
                                                           ".gnu.version"};

bool ReadWhileLoading(std::string_view section) {
    return std::ranges::find(kRelocationTables, section) != kRelocationTables.end() ||
           std::ranges::find(kSymbolTables, section) != kSymbolTables.end();
}

struct Span {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

class File {
public:
    explicit File(const char* path) : descriptor_(open(path, O_RDONLY | O_CLOEXEC)) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
        if (descriptor_ >= 0) close(descriptor_);
    }

    bool Read(void* into, std::size_t size, off_t offset) const {
        return descriptor_ >= 0 && pread(descriptor_, into, size, offset) == static_cast<ssize_t>(size);
    }

private:
    int descriptor_;
};

/// Whether the loaded object maps [begin, end) in a segment that it never writes to.
bool InReadOnlySegment(const dl_phdr_info& object, std::uintptr_t begin, std::uintptr_t end) {
    for (int i = 0; i < object.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = object.dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0) continue;
        const std::uintptr_t start = object.dlpi_addr + segment.p_vaddr;
        if (begin >= start && end <= start + segment.p_filesz) return true;
    }
    return false;
}

/// Whether the loader wrote into the object's code, whose pages then no longer match the file.
bool HasTextRelocations(const dl_phdr_info& object) {
    for (int i = 0; i < object.dlpi_phnum; ++i) {
        if (object.dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
        const auto* entry =
            reinterpret_cast<const ElfW(Dyn)*>(object.dlpi_addr + object.dlpi_phdr[i].p_vaddr);
        for (; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL)))
                return true;
        }
    }
    return false;
}

/// Whether the file lays out its segments as the loaded object has them, and so is the one that was loaded
/// rather than one put in its place since.
bool IsFileOf(const dl_phdr_info& object, const File& file, const ElfW(Ehdr) & header) {
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum != object.dlpi_phnum) return false;
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!file.Read(segments.data(), segments.size() * sizeof(ElfW(Phdr)), static_cast<off_t>(header.e_phoff)))
        return false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const ElfW(Phdr)& loaded = object.dlpi_phdr[i];
        if (segments[i].p_type != loaded.p_type || segments[i].p_vaddr != loaded.p_vaddr ||
            segments[i].p_filesz != loaded.p_filesz || segments[i].p_flags != loaded.p_flags)
            return false;
    }
    return true;
}

/// The tables of a loaded object that its loading reads, as its file's section headers place them.
void FindTables(const dl_phdr_info& object, std::vector<Span>& spans) {
    if (HasTextRelocations(object)) return;
    // The program itself goes by no name.
    const std::string path = object.dlpi_name[0] != '\0' ? object.dlpi_name : "/proc/self/exe";
    const File file(path.c_str());
    ElfW(Ehdr) header;
    if (!file.Read(&header, sizeof header, 0) ||
        std::string_view(reinterpret_cast<char*>(header.e_ident), SELFMAG) !=
            std::string_view(ELFMAG, SELFMAG) ||
        header.e_shentsize != sizeof(ElfW(Shdr)) || header.e_shstrndx >= header.e_shnum ||
        !IsFileOf(object, file, header))
        return;
    std::vector<ElfW(Shdr)> sections(header.e_shnum);
    if (!file.Read(sections.data(), sections.size() * sizeof(ElfW(Shdr)), static_cast<off_t>(header.e_shoff)))
        return;
    const ElfW(Shdr)& names_section = sections[header.e_shstrndx];
    std::string names(names_section.sh_size, '\0');
    if (!file.Read(names.data(), names.size(), static_cast<off_t>(names_section.sh_offset))) return;
    for (const ElfW(Shdr) & section : sections) {
        if (section.sh_name >= names.size() || (section.sh_flags & SHF_ALLOC) == 0 || section.sh_addr == 0)
            continue;
        const std::string_view name = names.c_str() + section.sh_name;
        if (!ReadWhileLoading(name)) continue;
        const Span span{object.dlpi_addr + section.sh_addr,
                        object.dlpi_addr + section.sh_addr + section.sh_size};
        if (InReadOnlySegment(object, span.begin, span.end)) spans.push_back(span);
    }
}

}  // namespace

void ReleaseLoaderTables() {
    std::vector<Span> spans;
    dl_iterate_phdr(
        [](dl_phdr_info* object, std::size_t, void* found) {
            FindTables(*object, *static_cast<std::vector<Span>*>(found));
            return 0;
        },
        &spans);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (const Span& span : spans) {
        // Whole pages only: those at the edges hold the neighbouring sections too.
        const std::uintptr_t begin = (span.begin + page - 1) / page * page;
        const std::uintptr_t end = span.end / page * page;
        // A read-only page of a file comes back from the file if it is ever read again.
        if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    }
}

}  // namespace engine::desktop
