#include "host/core/client_file.h"

#include "engine/core/ascii_case.h"

namespace Tavrin::Client::File {
namespace {

Files::VFSManager& Store() { return Files::VFSManager::instance(); }

}  // namespace

void OpenFileWindow() { Store().OpenFileWindow(""); }

bool Exists(const std::string& name, std::uint32_t version, std::uint32_t crc) {
    return Store().Exists(engine::AsciiLower(name), version, crc);
}

Files::Bytes ReadData(const std::string& name, std::uint32_t version, std::uint32_t crc) {
    return Store().ReadData(engine::AsciiLower(name), version, crc);
}

std::shared_ptr<Files::BytesTask> ReadDataAsync(const std::string& name, std::uint32_t version,
                                                std::uint32_t crc) {
    return Store().ReadDataAsync(engine::AsciiLower(name), version, crc);
}

void WriterData(const std::string& name, const Files::Bytes& bytes, std::uint32_t version,
                std::uint32_t crc) {
    Store().WriterData(engine::AsciiLower(name), bytes, version, crc);
}

std::optional<std::size_t> LargestFile() { return Store().LargestFile(); }

std::shared_ptr<Files::BytesTask> WriteDataAsync(const std::string& name, Files::Bytes bytes,
                                                 std::uint32_t version, std::uint32_t crc) {
    return Store().WriteDataAsync(engine::AsciiLower(name), std::move(bytes), version, crc);
}

}  // namespace Tavrin::Client::File
