#include "host/core/client_file.h"

#include <algorithm>
#include <cctype>

namespace Tavrin::Client::File {
namespace {

std::string Lower(std::string name) {
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

Files::VFSManager& Store() { return Files::VFSManager::instance(); }

}  // namespace

void OpenFileWindow() { Store().OpenFileWindow(""); }

bool Exists(const std::string& name, std::uint32_t version, std::uint32_t crc) {
    return Store().Exists(Lower(name), version, crc);
}

Files::Bytes ReadData(const std::string& name, std::uint32_t version, std::uint32_t crc) {
    return Store().ReadData(Lower(name), version, crc);
}

std::shared_ptr<Files::BytesTask> ReadDataAsync(const std::string& name, std::uint32_t version,
                                                std::uint32_t crc) {
    return Store().ReadDataAsync(Lower(name), version, crc);
}

void WriterData(const std::string& name, const Files::Bytes& bytes, std::uint32_t version,
                std::uint32_t crc) {
    Store().WriterData(Lower(name), bytes, version, crc);
}

std::shared_ptr<Files::BytesTask> WriteDataAsync(const std::string& name, Files::Bytes bytes,
                                                 std::uint32_t version, std::uint32_t crc) {
    return Store().WriteDataAsync(Lower(name), std::move(bytes), version, crc);
}

}  // namespace Tavrin::Client::File
