#include "tests/driver/battle_stage.h"

#include "game/data/self.h"
#include "game/flow/battle_state_tcp.h"
#include "game/flow/battle_tcp.h"
#include "game/flow/game_tcp.h"
#include "game/flow/state.h"
#include "game/net/message.h"
#include "game/net/proto/codec.h"
#include "game/net/proto/team.pb.h"

namespace test {
namespace {

using namespace game;

/// The world lays no more while it counts this much.
constexpr int kEnoughSnow = 10'000;
const engine::Vec2 kMiddle(40, 36);
const engine::Vec2 kOutOfSight(-26, 0);

/// The team screen, which the hall opens for the new team, takes the seat.
void EnterTeamBattle(Driver& driver) {
    protocol::game::cmsg_team_create team;
    team.set_team_type(1);
    GameTcp::Send(opclient_t::CMSG_TEAM_CREATE, team);
    driver.Wait("TeamPanel/main_panel");
    protocol::game::cmsg_hall_match_team match;
    match.set_op(1);
    GameTcp::Send(opclient_t::CMSG_MATCH_TEAM_OP, match, {opclient_t::SMSG_MATCH_TEAM_NOTICE});
    driver.WaitUntil("a team battle", [] { return State::cur_state == GameState::ss_battle; });
}

/// Nothing is left to hit or feed anybody by chance.
void ClearField() {
    while (!BattlePlayers::effects.empty()) BattlePlayers::del_effect(BattlePlayers::effects.begin()->first);
    while (!BattlePlayers::items.empty())
        BattlePlayers::del_item(BattlePlayers::items.begin()->first, nullptr);
    BattlePlayers::item_num[item_kind::kSnow] = kEnoughSnow;
}

/// Undoes what a player may have picked up before the stage was set, as an online world may have run a while.
void EmptyHands(BattleAnimalPlayer& player) {
    player.player.skill_id = player.player.skill_level = 0;
    for (const int buff : std::vector(player.animal.buffs)) player.remove_buff(buff);
    player.player.lattr_value[kill_stack::kShieldCharges] = 0;
}

}  // namespace

BattleStage::BattleStage(Driver& driver, Kind kind) {
    if (kind == kOnlineTeam) {
        EnterTeamBattle(driver);
    } else {
        State::ChangeState(GameState::ss_ofbattle);
    }
    driver.Wait("BattlePanel");
    driver.WaitUntil("the players", [] { return BattlePlayers::me && BattlePlayers::init_item; });

    // While the loading screen fades the world runs, and players born beside a pick-up would take it.
    for (const auto& player : BattlePlayers::players_list) {
        if (player->is_local()) continue;
        (player->player.camp == me().player.camp ? allies_ : enemies_).push_back(player.get());
        player->player.is_ai = 0;
        BattlePlayers::Stop1(*player, 0);
        EmptyHands(*player);
        Place(*player, kOutOfSight);
    }
    for (const auto& penguin : BattlePlayers::penguin_list) {
        penguin->player.SetHome(kParkingPoint);
        penguin->player.SetPosition(kParkingPoint);
    }
    Place(me(), {0, 0});
    EmptyHands(me());
    ClearField();
    driver.WaitGone("LoadPanel");
    driver.StepSeconds(1);
    for (const auto& player : BattlePlayers::players_list) player->set_hp(player->attr->max_hp(), false);
}

void BattleStage::Place(BattleAnimal& unit, engine::Vec2 offset) {
    const engine::Vec2 point = (kMiddle + offset) * static_cast<float>(kWorldUnitsPerSceneUnit);
    unit.animal.SetPosition({static_cast<int>(point.x), static_cast<int>(point.y)});
    BattlePlayers::UpdateCell(unit);
    BattlePlayers::view().UnitRevived(unit);
}

void BattleStage::KnockOut(BattleAnimal& killer, BattleAnimal& victim) {
    victim.animal.hp = 0;
    BattlePlayers::jisha(killer, victim);
}

BattleAnimalBoss& BattleStage::SummonBoss(engine::Vec2 offset) {
    BattleAnimalBoss& boss = *BattlePlayers::Boss;
    BattlePlayers::Fuhuo(boss);
    boss.player.boss_birth_time = BattlePlayers::zhen;
    Place(boss, offset);
    return boss;
}

void BattleStage::WakeRobots() const {
    for (const auto& player : BattlePlayers::players_list) {
        if (player->is_local()) continue;
        player->player.is_ai = 1;
        player->player.SetHome(player->player.position());
    }
}

}  // namespace test
