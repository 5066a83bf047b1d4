// The player store's settings on the device.
#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

#include "engine/io/device.h"
#include "game/data/self.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

constexpr std::array<std::pair<std::string_view, int*>, 4> kSettings = {{
    {"mus_volum", &self::mus_volum},
    {"eff_volum", &self::eff_volum},
    {"quality", &self::quality},
    {"eff_quality", &self::eff_quality},
}};

/// A damaged file can hold any int as the unread total; it is taken within what the lines that come in play
/// can be added to, or taken from, without going past what an int holds.
constexpr int kMostSavedUnread = std::numeric_limits<int>::max() / 2;

std::string UnreadTotalKey() { return std::to_string(self::player->guid()) + "_total_unread_num"; }

}  // namespace

void self::load_set() {
    const engine::io::Settings& settings = engine::io::Device::Current().settings();
    for (const auto& [key, field] : kSettings) *field = settings.GetInt(key, *field);
    if (!player) return;
    // Only what the device keeps is brought within bounds: without it the count stays as it stands.
    const std::string unread = UnreadTotalKey();
    if (settings.Has(unread))
        unread_msg_num = std::clamp(settings.GetInt(unread, unread_msg_num), 0, kMostSavedUnread);
}

void self::save_set() {
    engine::io::Settings& settings = engine::io::Device::Current().settings();
    for (const auto& [key, field] : kSettings) settings.SetInt(key, *field);
    settings.Save();
}

void self::save_unread_total() {
    engine::io::Settings& settings = engine::io::Device::Current().settings();
    settings.SetInt(UnreadTotalKey(), unread_msg_num);
    settings.Save();
}

}  // namespace game
