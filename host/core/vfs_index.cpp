#include "host/core/vfs_index.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "host/core/client_console.h"

namespace Tavrin::Files {
namespace {

/// Only a whole number in range: the parser keeps a fraction, or a number too long for any integer, as
/// floating point, and takes true and false for numbers, none of which names a slot.
template <class Integer>
Integer ReadInteger(const nlohmann::json& record, const char* key) {
    const nlohmann::json& value = record.at(key);
    if (value.is_number_unsigned()) {
        if (const auto number = value.get<std::uint64_t>(); std::in_range<Integer>(number))
            return Integer(number);
    } else if (value.is_number_integer()) {
        if (const auto number = value.get<std::int64_t>(); std::in_range<Integer>(number))
            return Integer(number);
    }
    throw std::out_of_range(fmt::format("\"{}\" is {}", key, value.dump()));
}

VFSOptions ReadRecord(const nlohmann::json& record) {
    VFSOptions slot{
        ReadInteger<std::uint8_t>(record, "sort"),   record.at("name").get<std::string>(),
        ReadInteger<std::int32_t>(record, "offset"), ReadInteger<std::int32_t>(record, "lenght"),
        record.at("vfsName").get<std::string>(),     ReadInteger<std::uint32_t>(record, "version"),
        ReadInteger<std::uint32_t>(record, "crc")};
    if (slot.offset < 0 || slot.lenght < 0) throw std::out_of_range("a negative offset or length");
    if (slot.vfsName.empty()) throw std::out_of_range("it names no container");
    return slot;
}

/// The name a record gives, where it can be read although the record cannot.
std::string NameIn(const nlohmann::json& record) {
    if (!record.is_object() || !record.contains("name") || !record["name"].is_string()) return "";
    return record["name"].get<std::string>();
}

/// A file's chunks are 0, 1, ... once each, all in one container, and all but the last fill their slots.
std::optional<std::string> ChunksProblem(std::vector<const VFSOptions*> chunks, std::size_t slot_size) {
    std::ranges::stable_sort(chunks, {}, &VFSOptions::sort);
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        const VFSOptions& chunk = *chunks[k];
        if (chunk.vfsName != chunks.front()->vfsName) return "its chunks lie in more than one container";
        if (chunk.sort < k) return fmt::format("the index gives its chunk {} twice", chunk.sort);
        if (chunk.sort > k) return fmt::format("the index has no chunk {} of it", k);
        if (k + 1 < chunks.size() && static_cast<std::size_t>(chunk.lenght) != slot_size) {
            return fmt::format("its chunk {} holds {} bytes, short of a slot, though more follow", k,
                               chunk.lenght);
        }
    }
    return std::nullopt;
}

/// Notes the first reason found for each file, and logs it.
void Refuse(Damage& damage, const std::string& name, const std::string& reason) {
    if (name.empty() || damage.contains(name)) return;
    const std::string message = name + ": " + reason;
    damage.emplace(name, message);
    Client::Console::WriteError("The file store leaves out a damaged file: " + message);
}

/// Every slot of a refused file goes free where it lies.
void FreeRefused(std::vector<VFSOptions>& slots, const Damage& damage) {
    for (VFSOptions& slot : slots) {
        if (!slot.name.empty() && damage.contains(slot.name))
            slot = {.offset = slot.offset, .vfsName = slot.vfsName};
    }
}

}  // namespace

std::vector<VFSOptions> ReadIndex(std::string_view text, std::size_t slot_size,
                                  const std::function<std::int64_t(const std::string&)>& container_end,
                                  Damage& damage) {
    const nlohmann::json records = nlohmann::json::parse(text);
    if (!records.is_array()) throw std::invalid_argument("the index is no list of slots");
    std::vector<VFSOptions> slots;
    std::map<std::pair<std::string, std::int32_t>, std::size_t> claimed;  ///< Where each slot lies.
    for (const nlohmann::json& record : records) {
        VFSOptions slot;
        try {
            slot = ReadRecord(record);
        } catch (const std::exception& error) {
            const std::string name = NameIn(record);
            if (name.empty()) {
                Client::Console::WriteError(fmt::format(
                    "The file store leaves out a record of its index that cannot be read: {}", error.what()));
            }
            Refuse(damage, name, fmt::format("a record of it in the index cannot be read: {}", error.what()));
            continue;
        }
        // A chunk that no file owns is as good as free.
        if (slot.name.empty()) slot = {.offset = slot.offset, .vfsName = slot.vfsName};
        if (static_cast<std::size_t>(slot.offset) % slot_size != 0) {
            Refuse(damage, slot.name,
                   fmt::format("the index puts its chunk {} between slots, at {} of {}", slot.sort,
                               slot.offset, slot.vfsName));
            continue;
        }
        if (static_cast<std::size_t>(slot.lenght) > slot_size) {
            Refuse(damage, slot.name,
                   fmt::format("the index gives {} bytes to its chunk {}, more than a slot holds",
                               slot.lenght, slot.sort));
        } else if (!slot.name.empty() && slot.lenght == 0) {
            Refuse(damage, slot.name, fmt::format("the index gives its chunk {} no bytes", slot.sort));
        }
        const auto [first, fresh] = claimed.try_emplace({slot.vfsName, slot.offset}, slots.size());
        if (!fresh) {
            // Which of the two wrote last cannot be told, so neither is trusted.
            const std::string reason =
                fmt::format("two records of the index claim the slot at {} of {}", slot.offset, slot.vfsName);
            Refuse(damage, slots[first->second].name, reason);
            Refuse(damage, slot.name, reason);
            continue;
        }
        slots.push_back(std::move(slot));
    }

    std::map<std::string, std::vector<const VFSOptions*>> files;
    for (const VFSOptions& slot : slots) {
        if (!slot.name.empty()) files[slot.name].push_back(&slot);
    }
    for (const auto& [name, chunks] : files) {
        if (const auto problem = ChunksProblem(chunks, slot_size)) Refuse(damage, name, *problem);
    }
    FreeRefused(slots, damage);

    // The slots now lie apart, each within its container's length, so that no file reads more than its
    // container holds.
    std::set<std::string> containers;
    for (const VFSOptions& slot : slots) {
        if (slot.lenght > 0) containers.insert(slot.vfsName);
    }
    for (const std::string& container : containers)
        FreeCutOff(slots, container, container_end(container), damage);
    return slots;
}

bool FreeCutOff(std::vector<VFSOptions>& slots, const std::string& container, std::int64_t end,
                Damage& damage) {
    bool cut = false;
    for (const VFSOptions& slot : slots) {
        if (slot.lenght == 0 || slot.vfsName != container ||
            static_cast<std::int64_t>(slot.offset) + slot.lenght <= end) {
            continue;
        }
        Refuse(damage, slot.name,
               fmt::format("the container {} ends before its slot at {}", container, slot.offset));
        cut = true;
    }
    if (cut) FreeRefused(slots, damage);
    return cut;
}

}  // namespace Tavrin::Files
