// The player store's settings on the device.
#include <array>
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

}  // namespace

void self::load_set() {
    const engine::io::Settings& settings = engine::io::Device::Current().settings();
    for (const auto& [key, field] : kSettings) *field = settings.GetInt(key, *field);
    if (player)
        unread_msg_num =
            settings.GetInt(std::to_string(player->guid()) + "_total_unread_num", unread_msg_num);
}

void self::save_set() {
    engine::io::Settings& settings = engine::io::Device::Current().settings();
    for (const auto& [key, field] : kSettings) settings.SetInt(key, *field);
    settings.Save();
}

}  // namespace game
