// glimmock-frame-trace <battle> <file>: plays a battle on the shipped arena and writes every frame of it, as
// "<frame> <checksum> <draws> <snapshot digest>". A build by another compiler, or for another processor, must
// write the same file, byte for byte.
#include <fmt/format.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <map>

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle/battle_start.h"
#include "game/battle/battle_state.h"
#include "game/data/tables/config.h"
#include "tests/game/battle/script/scripted_battle.h"

namespace {

using game::BattlePlayers;

constexpr int kLastFrame = 9599;  ///< Eight minutes.

/// Plays the world to its last frame, writing each frame once it is played. The draws are those of the frame,
/// counted around the random list.
void PlayAndTrace(std::ostream& out) {
    while (BattlePlayers::Play()) {
        const auto digest = game::StateDigest();
        out << fmt::format("{} {} {} {:02x}\n", BattlePlayers::zhen - 1, game::StateChecksum(),
                           game::BattleOperation::rand_index, fmt::join(digest, ""));
    }
}

/// Humans in every seat, who use every operation there is, replayed from the log as the server and a
/// rejoining client replay it.
void ReplayScriptedBattle() {
    const test::BattlePlan plan{.team_num = 8, .humans = 8, .frames = kLastFrame + 1};
    BattlePlayers::settings.local_guid = std::to_string(test::kFirstHuman);
    BattlePlayers::settings.is_online = true;
    const auto log = test::PlayScriptedBattle(plan);
    if (!game::StartLinkedWorld(log)) throw std::runtime_error("the scripted battle did not start again");
    BattlePlayers::max_zhen = kLastFrame;
}

/// Robots alone, offline, as a newcomer plays before signing in.
void StartRobotBattle(int number) {
    if (!game::StartOfflineWorld(number * 1234567, number * 31))
        throw std::runtime_error("the offline battle did not start");
    BattlePlayers::jiasu = false;
    BattlePlayers::max_zhen = kLastFrame;
}

const std::map<std::string, std::function<void()>> kBattles = {
    {"humans", ReplayScriptedBattle},
    {"robots1", [] { StartRobotBattle(1); }},
    {"robots2", [] { StartRobotBattle(2); }},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !kBattles.contains(argv[1])) {
        std::cerr << "usage: glimmock-frame-trace <battle> <file>, where the battle is one of:";
        for (const auto& [name, start] : kBattles) std::cerr << ' ' << name;
        std::cerr << '\n';
        return 2;
    }
    try {
        game::Config::Init();
        BattlePlayers::settings.map_name = "vb_fight001";
        kBattles.at(argv[1])();
        std::ofstream out(argv[2]);
        PlayAndTrace(out);
        BattlePlayers::Fini();
        if (!out.flush()) throw std::runtime_error(fmt::format("cannot write {}", argv[2]));
    } catch (const std::exception& error) {
        std::cerr << "glimmock-frame-trace: " << error.what() << '\n';
        return 1;
    }
}
