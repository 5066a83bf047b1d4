// How units enter and leave the world's lists.

#include "game/battle/battle_grid.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle/required_row.h"
#include "game/data/tables/config.h"
#include "game/units/guid.h"

namespace game {
namespace {

constexpr WorldPoint kTutorialStart{320000, 360000};
constexpr int kTutorialBossHp = 1000;

/// Whether a unit can be built from the record; says why not.
bool IsAdmissible(const battle_unit& record) {
    if (!Required(Config::get_t_role(record.role_id), "t_role", record.role_id)) return false;
    // The guid is the key of the unit map, so a second unit with the same one is refused before
    // the view hears of it.
    if (!BattlePlayers::players.contains(record.guid)) return true;
    engine::Log::Error("e: the guid {} is already in the battle", record.guid);
    return false;
}

template <typename Unit, typename Record>
std::shared_ptr<Unit> Build(Record record) {
    record.r = BattleOperation::checkr(record.r);
    return std::make_shared<Unit>(std::move(record));
}

/// The unit's model must be in the view by now.
void Register(const std::shared_ptr<BattleAnimal>& unit) {
    unit->InitBattlePlayer();
    const std::string& guid = unit->animal.guid;
    // Units whose guid is a number are also listed under that number by raw pointer. The map owns
    // the unit, so delplayer has to drop both entries.
    if (BattlePlayers::players.emplace(guid, unit).second && IsNumberText(guid))
        *BattlePlayers::units_by_number.try_emplace(GuidNumber(guid), nullptr).first = unit.get();
    BattlePlayers::UpdateCell(*unit);
}

std::string WeaponOf(const BattleAnimalPlayer& bp) {
    constexpr std::size_t kWeaponSlot = 2;
    // Roles of another type carry no weapon model. For type 0, a short fashion list, an id of 0 or
    // an unknown id falls back to the default model.
    if (bp.t_role->type != 0) return "";
    const auto& worn = bp.player.fashion;
    const int id = worn.size() > kWeaponSlot ? worn[kWeaponSlot] : 0;
    const t_fashion* fashion = id == 0 ? nullptr : Config::get_t_fashion(id);
    return fashion ? fashion->model : "rx_shp002";
}

/// Until the local player arrives, everybody in a team battle is marked as an enemy.
bool WearsEnemyRing(const battle_player& player) {
    const auto& me = BattlePlayers::me;
    return BattlePlayers::settings.is_online && BattlePlayers::battle_type == battle_kind::kTeam &&
           (!me || me->player.camp != player.camp);
}

void BecomeMe(BattleAnimalPlayer& bp) {
    // shared_from_this needs a unit already owned by a shared_ptr, which Build provides.
    BattlePlayers::me = std::static_pointer_cast<BattleAnimalPlayer>(bp.shared_from_this());
    BattlePlayers::view().InitBattlePanel();
}

void RemoveEnemyRings(int camp) {
    for (const auto& [guid, unit] : BattlePlayers::players) {
        // Undoes the marks that WearsEnemyRing gave to teammates who arrived before the local
        // player.
        if (unit->as_player() && unit->animal.camp == camp)
            BattlePlayers::view().RemoveEnemyRing(*unit->as_player());
    }
}

void GiveBackToHuman(BattleAnimalPlayer& bp) {
    // The unit keeps its place and health; clearing the movement and the charge stops what was
    // under way when control changed hands.
    bp.player.is_ai = 0;
    bp.player.is_move = false;
    bp.player.re_pre = 0;
    if (bp.is_local()) BecomeMe(bp);
}

void FreeRobotSeat(int camp) {
    const auto robot = std::ranges::find_if(BattlePlayers::players_list, [camp](const auto& unit) {
        // Robots are recognised by their low guid numbers, not by is_ai. At most one of the camp
        // is removed.
        return GuidNumber(unit->player.guid) <= kMaxRobotNumber && unit->player.camp == camp;
    });
    if (robot != BattlePlayers::players_list.end()) BattlePlayers::delplayer((*robot)->player.guid);
}

/// The tutorial starts with the local player alone on the map; its script fetches the robots.
void PlaceForTutorial(battle_player& record) {
    const bool starts = GuidNumber(record.guid) < 2 || record.guid == BattlePlayers::settings.local_guid;
    record.SetPosition(starts ? kTutorialStart : kParkingPoint);
    record.SetHome(record.position());
}

}  // namespace

void BattlePlayers::addplayer(battle_player record, bool is_new) {
    if (is_new && record.is_ai == 0) {
        // A human whose unit is still in the battle takes it over again, so no second unit is
        // built and no robot has to leave.
        if (BattleAnimal* present = FindUnit(record.guid)) {
            if (present->as_player()) GiveBackToHuman(*present->as_player());
            return;
        }
        FreeRobotSeat(record.camp);
    }
    // Must precede Build, which moves the record into the unit.
    if (is_new && settings.is_newplayer_guide) PlaceForTutorial(record);
    if (!IsAdmissible(record)) return;

    const auto unit = Build<BattleAnimalPlayer>(std::move(record));
    view().AddPlayer(*unit, WeaponOf(*unit), WearsEnemyRing(unit->player));
    Register(unit);
    // The list itself is rebuilt later by change_player_list, so until then it lacks this player.
    players_list_change = true;
    // A record that is not new keeps the health it came with, which may mean the unit enters dead.
    if (is_new) unit->set_hp(unit->attr->max_hp(), false);
    if (unit->player.is_xueren) MakeXueren(*unit, true, true);
    CalcCao(*unit);

    if (unit->is_local()) {
        // Must come before the check for death below, which compares the unit with me.
        BecomeMe(*unit);
        RemoveEnemyRings(unit->player.camp);
    }
    unit->is_die = unit->player.hp < 1;
    if (unit->is_die && unit == me) view().show_die(nullptr);
    view().add_min_pro(*unit);
}

void BattlePlayers::addmonster(battle_monster record, bool is_new) {
    if (!IsAdmissible(record)) return;
    const auto unit = Build<BattleAnimalMonster>(std::move(record));
    view().AddMonster(*unit);
    Register(unit);
    // Penguins go into their list at once, whereas the list of players waits for its rebuild.
    penguin_list.push_back(unit);
    if (is_new) unit->set_hp(unit->attr->max_hp(), false);
    CalcCao(*unit);
    unit->is_die = unit->player.hp < 1;
    view().add_monster_min_pro(*unit);
}

void BattlePlayers::addboss(battle_boss record, bool is_new) {
    if (!IsAdmissible(record)) return;
    // Boss holds a single unit, so adding another replaces the pointer, while the map still owns
    // the earlier one.
    Boss = Build<BattleAnimalBoss>(std::move(record));
    view().AddBoss(*Boss);
    Register(Boss);
    // A new boss starts dead, and waits for its timer.
    if (settings.is_newplayer_guide) {
        // The tutorial's boss is alive from the start, and it gets this health even when its
        // record is not new.
        Boss->set_hp(kTutorialBossHp, false);
    } else if (is_new) {
        Boss->set_hp(0, false);
    }
    CalcCao(*Boss);
    Boss->is_die = Boss->player.hp < 1;
    view().add_min_boss_pro(*Boss);
}

void BattlePlayers::delplayer(const std::string& guid) {
    // Holding the node keeps the unit, and with it `guid`, alive to the end.
    const auto node = players.extract(guid);
    if (!node) return;
    // Erased under the same condition as Register added it; a leftover entry would point at a
    // destroyed unit.
    if (IsNumberText(guid)) units_by_number.erase(GuidNumber(guid));
    view().RemoveUnit(*node.mapped());
    players_list_change = true;
    BattleGrid::del(grid_type::et_player, guid);
    view().del_min_pro(guid);
    // Leaves the battle without a local player, which is why other code tests me before using it.
    if (guid == settings.local_guid) me = nullptr;
}

void BattlePlayers::change_player_list() {
    // However many players came or went since the last call, one rebuild covers them. The new list
    // follows the order of the map, which in turn decides ties in the stable rankings.
    if (!players_list_change) return;
    players_list.clear();
    for (const auto& [guid, unit] : players) {
        if (unit->as_player()) players_list.push_back(std::static_pointer_cast<BattleAnimalPlayer>(unit));
    }
    // Rebuilt from the same map in the same call, so the camps and the player list agree.
    change_player_camp_member();
    players_list_change = false;
    view().refresh_self_teamer_info();
}

void BattlePlayers::change_player_camp_member() {
    // Clearing first makes a camp disappear once its last player has left.
    Camps.clear();
    for (const auto& [guid, unit] : players) {
        if (unit->as_player()) Camps[unit->animal.camp].push_back(guid);
    }
}

}  // namespace game
