/*
 * Puts a tutorial step's scripted objects on the battlefield and takes them off again. Set turns
 * table rows into records keyed by row id, which are looked up while the step runs. Robots are
 * borrowed from the battle's AI players and parked by Clear, while marks are effects that are
 * destroyed. Clear must come before the next Set, because Set drops the old records without
 * touching the field.
 */
#include "game/aftermath/tutorial/guide_stage.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/aftermath/tutorial/guide_kinds.h"
#include "game/battle/battle_grid.h"
#include "game/battle/battle_players.h"
#include "game/battle_view/control/battle.h"
#include "game/battle_view/models/pooled_effects.h"
#include "game/battle_view/scene/battle_scene.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

constexpr char kMarkEffect[] = "arrow_direction01";
constexpr int kRestAfterDeathMs = 5000;
constexpr int kLaterChildImmunity = 3;

void ClearHits(BattleAnimal& robot) {
    robot.attack_state.reset();
    robot.attack_num = {};
}

void MoveRobot(BattleAnimalPlayer& robot, WorldPoint point, std::optional<int> immunity) {
    ClearHits(robot);
    robot.mianyi = immunity;
    // A knock-back that ran on would land it where it came from.
    robot.player.is_jf = false;
    robot.player.SetPosition(point);
    // The grid is told of the move separately, as setting the position alone is not relied on to
    // update it.
    BattleGrid::add(grid_type::et_player, robot.player.guid, point.x, point.y);
}

void RemoveBoss() {
    const auto boss = BattlePlayers::Boss;
    if (!boss) return;
    boss->player.SetPosition(kParkingPoint);
    boss->set_hp(0, false);
    boss->is_die = true;
    BattlePlayers::delplayer(boss->player.guid);
    BattlePlayers::Boss = nullptr;
}

}  // namespace

bool guid_step_info::IsItemOnField() const { return item && BattlePlayers::items.contains(item->item.tid); }

void GuideStage::Set(int step) {
    current_guide_equips.clear();
    const auto* rows = Config::get_t_preguide(step);
    if (!rows) return;
    for (const t_preguide& row : *rows) {
        // Stored at once, so that FreeRobot sees the robots taken by earlier rows and does not
        // hand one out twice. A row that could not be placed gets no entry, and Find returns null
        // for it.
        if (auto record = Create(row)) current_guide_equips[row.id] = std::move(*record);
    }
}

std::optional<guid_step_info> GuideStage::Create(const t_preguide& row) const {
    guid_step_info record{.type = row.type, .point = {row.offset_x, row.offset_y}};
    switch (row.type) {
        case guide_prop::kItem: {
            const auto size = row.param_int == item_ids::kSnow ? std::optional(row.param1) : std::nullopt;
            record.item = BattlePlayers::add_item(row.param_int, row.offset_x, row.offset_y, size);
            if (!record.item) return {};
            record.obj = Battle::scene().ItemObject(record.item->item.tid);
            return record;
        }
        case guide_prop::kRobot:
            record.pt = FreeRobot();
            if (!record.pt) return {};
            MoveRobot(*record.pt, record.point, row.param_int);
            return record;
        case guide_prop::kMark:
            record.obj = TakeEffect(kMarkEffect);
            if (record.obj) Place(*record.obj, UnitRoot(), ScenePoint(record.point));
            // The record is kept even when no effect was to be had, so the mark's point can still
            // be looked up.
            return record;
        case guide_prop::kBoss:
            BattlePlayers::addSpecBossUnit(row.param_int);
            if (!BattlePlayers::Boss) return {};
            // The row's offsets are not used for a boss; its record takes the place where it
            // appeared.
            record.point = BattlePlayers::Boss->player.position();
            return record;
        default:
            return {};
    }
}

std::shared_ptr<BattleAnimalPlayer> GuideStage::FreeRobot() const {
    for (const auto& [guid, unit] : BattlePlayers::players) {
        const BattleAnimalPlayer* robot = unit->as_player();
        if (!robot || robot->player.is_ai <= 0 || robot->is_die) continue;
        const int died = robot->player.death_time;
        // A robot that died 3000 ms ago is passed over even if it is alive again; from 5000 ms on
        // it may be taken. A death_time of 0 skips this test.
        if (died != 0 && BattlePlayers::MsSince(died) < kRestAfterDeathMs) continue;
        const auto holds_it = [robot](const auto& entry) { return entry.second.pt.get() == robot; };
        if (std::ranges::none_of(current_guide_equips, holds_it))
            return std::static_pointer_cast<BattleAnimalPlayer>(unit);
    }
    return nullptr;
}

void GuideStage::Clear() {
    for (const auto& [id, record] : current_guide_equips) {
        if (record.type == guide_prop::kBoss) RemoveBoss();
        if (!record.pt) continue;
        MoveRobot(*record.pt, kParkingPoint, std::nullopt);
        record.pt->set_hp(record.pt->attr->max_hp(), false);
    }
    // Comes last, because it empties the records that the loop above reads.
    RemoveMarks();
}

void GuideStage::RemoveMarks() {
    for (const auto& [id, record] : current_guide_equips) {
        // Items have an obj as well, so the type is tested to leave them lying.
        if (record.type == guide_prop::kMark && record.obj) record.obj->Destroy();
    }
    current_guide_equips.clear();
}

void GuideStage::ForgetHits() {
    for (const auto& [id, record] : current_guide_equips) {
        if (!record.pt) continue;
        ClearHits(*record.pt);
        // Only a robot that has an immunity gets the later value; an unset one stays unset.
        if (record.pt->mianyi) record.pt->mianyi = kLaterChildImmunity;
    }
}

// The pointer lasts only until Set, Clear or RemoveMarks empties the map.
const guid_step_info* GuideStage::Find(int id) const {
    const auto found = current_guide_equips.find(id);
    return found == current_guide_equips.end() ? nullptr : &found->second;
}

const guid_step_info* GuideStage::Require(int id) const {
    const guid_step_info* record = Find(id);
    if (!record) engine::Log::Error("the tutorial's step has placed nothing for t_preguide row {}", id);
    return record;
}

// A missing row and a row of another type are logged differently, and both give null.
BattleAnimalPlayer* GuideStage::RequireRobot(int id) const {
    const guid_step_info* record = Require(id);
    if (record && !record->pt) engine::Log::Error("t_preguide row {} is not a robot", id);
    return record ? record->pt.get() : nullptr;
}

}  // namespace game
