#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/vfs_manager.h"

/// Reading the file store's index back from the disk, where a crash, a full disk or a hand may have damaged
/// it. A damaged file is refused alone: its slots go free and the rest of the store stays readable.
namespace Tavrin::Files {

/// Why each refused file of the store is refused, by name: the message its read fails with.
using Damage = std::map<std::string, std::string>;

/// The slots that the index's text records, in their order. A record that cannot be a slot of this store
/// (unreadable, or between slots) is left out, and the files whose records contradict the slot size, each
/// other or the length of their container (`container_end` gives it, below 0 for a missing one) are freed;
/// each refused file is noted in `damage` and logged. Fails only when the text is no JSON list.
std::vector<VFSOptions> ReadIndex(std::string_view text, std::size_t slot_size,
                                  const std::function<std::int64_t(const std::string&)>& container_end,
                                  Damage& damage);

/// Frees the files that have a chunk past the `end` of `container`: the container was cut short, and the
/// bytes a later write puts after the cut would otherwise read back as theirs. Whether it freed any.
bool FreeCutOff(std::vector<VFSOptions>& slots, const std::string& container, std::int64_t end,
                Damage& damage);

}  // namespace Tavrin::Files
