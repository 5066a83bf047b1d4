#pragma once

// What the battle targets play on: the shipped tables and map, online, with the log silent.

#include <string_view>

#include "engine/core/log.h"
#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"

namespace fuzz {

/// Once per process; later calls do nothing.
inline void PrepareOnlineBattle() {
    static const bool ready = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        game::Config::EnsureLoaded();
        game::BattlePlayers::settings = {
            .map_name = "vb_fight001", .local_guid = "1000001", .is_online = true};
        return true;
    }();
    (void)ready;
}

}  // namespace fuzz
