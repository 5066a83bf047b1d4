#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/core/vfs_manager.h"

/// The file store. Names are lower-cased on the way in, so stored names are lower-case.
namespace Tavrin::Client::File {

void OpenFileWindow();
bool Exists(const std::string& name, std::uint32_t version = 0, std::uint32_t crc = 0);
Files::Bytes ReadData(const std::string& name, std::uint32_t version = 0, std::uint32_t crc = 0);
std::shared_ptr<Files::BytesTask> ReadDataAsync(const std::string& name, std::uint32_t version = 0,
                                                std::uint32_t crc = 0);
void WriterData(const std::string& name, const Files::Bytes& bytes, std::uint32_t version = 0,
                std::uint32_t crc = 0);
/// The most that one stored file may hold, when the store bounds it.
std::optional<std::size_t> LargestFile();
std::shared_ptr<Files::BytesTask> WriteDataAsync(const std::string& name, Files::Bytes bytes,
                                                 std::uint32_t version = 0, std::uint32_t crc = 0);

}  // namespace Tavrin::Client::File
