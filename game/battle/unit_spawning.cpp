// The records of new units. The order of the draws here is part of the contract between peers.

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/battle/required_row.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

// Robots online all get this level, so RobotLevel never reads the account's level there, which
// could differ from one peer to another.
constexpr int kOnlineRobotLevel = 2;
constexpr int kFirstRobotRole = 1001;
constexpr int kRobotRoles = 8;
constexpr int kTutorialRobotRole = 1004;
constexpr int kAvatarOfRole = 1010000;
constexpr int kRobotCupLimit = 30;
constexpr int kMinRobotSight = 30000;
constexpr int kMaxRobotSight = 50000;

// Every unit counts its releases in a range of its own, since equal counters would swallow each other's hits.
constexpr int kReleasesPerUnit = 100000;
constexpr int kBossReleases = 2100000;
// Penguin ranges start above the boss's: index 0 begins at 2200000 and index 3 at 2500000.
constexpr int kPenguinReleases = 2200000;

constexpr int kPenguinGuidStep = 100;
constexpr int kLongAgo = -100;

// The position is drawn here, so making a record already moves the order of draws. Nothing that
// depends on the position may run before this.
void Place(battle_unit& record, unit_type type) {
    record.type = type;
    record.SetPosition(BattleOperation::get_avilialbe_xy());
    record.rtime = kLongAgo;
}

/// Offline, the account's level decides how many robots are weak or middling; the rest are strong.
int RobotLevel(int seat) {
    if (BattlePlayers::settings.is_online) return kOnlineRobotLevel;
    const int level = BattlePlayers::settings.account_level;
    const t_ai_setting* mix = Required(Config::get_t_ai_setting(level), "t_ai_setting", level);
    // Without a row both counts are 0, which makes every robot strong.
    const int weak = mix ? std::max(mix->low_ai_amount, 0) : 0;
    const int middling = mix ? std::max(mix->mid_ai_amount, 0) : 0;
    // Seats count from 1. With 3 weak and 4 middling, seats 1 to 3 get level 1, seats 4 to 7 get
    // level 2 and the rest level 3.
    if (seat <= weak) return 1;
    return seat <= weak + middling ? 2 : 3;
}

void AddPenguin(const t_penguin& row, int index) {
    // The result is not used: a penguin whose skill row is missing is still added.
    Required(Config::get_t_skill(row.skill_id, 1), "t_skill", row.skill_id);
    battle_monster record;
    BattlePlayers::init_monster(record);
    // Row 7 at index 2 becomes "207". Guids of two different rows can coincide only if their ids
    // differ by a multiple of 100.
    record.guid = std::to_string(kPenguinGuidStep * index + row.id);
    record.TakeIdentity(row);
    record.role_id = row.role_id;
    record.re_tid = kPenguinReleases + kReleasesPerUnit * index;
    record.eyeRange = row.view_radius;
    // Home is the point that init_monster drew, so this has to follow it.
    record.SetHome(record.position());
    BattlePlayers::addmonster(std::move(record), true);
}

void AddBoss(const t_boss_attr& row, WorldPoint position, int birth_frame) {
    battle_boss record;
    // This draws a point that the next line replaces. The draw still counts in the shared order,
    // so leaving it out would shift the later ones.
    BattlePlayers::init_boss(record);
    record.SetPosition(position);
    record.guid = std::to_string(row.id);
    record.camp = record.boss_id = row.id;
    record.role_id = row.role_id;
    record.role_level = 1;
    if (const t_role* role = Config::get_t_role(row.role_id)) record.name = role->name;
    record.re_tid = kBossReleases;
    record.eyeRange = row.max_dis;
    record.boss_birth_time = birth_frame;
    BattlePlayers::addboss(std::move(record), true);
}

}  // namespace

void BattlePlayers::init_player(battle_player& record) {
    Place(record, unit_type::Player);
    record.level = 1;
    record.score_level = 1;
    // One zero for each kill_stack index, so that the counters can be indexed from the start.
    record.lattr_value.assign(kill_stack::kCount, 0);
}

void BattlePlayers::init_monster(battle_monster& record) { Place(record, unit_type::Monster); }

void BattlePlayers::init_boss(battle_boss& record) { Place(record, unit_type::Boss); }

// Robots are drawn first, by rising seat, then the boss, then the penguins; swapping these calls
// changes what each unit draws. The tutorial has robots only.
void BattlePlayers::init_ai() {
    for (int seat = 1; seat <= team_num * member_num; ++seat) add_ai(seat, RobotLevel(seat));
    if (!settings.is_newplayer_guide) {
        addbossUnit();
        addpenguin();
    }
    change_player_list();
}

// The draws through BattleOperation run position, role, cup, sight. The tutorial fixes the role
// and so makes one draw fewer.
void BattlePlayers::add_ai(int id, int ai_level) {
    Required(Config::get_t_ai_attr(ai_level), "t_ai_attr", ai_level);
    battle_player record;
    init_player(record);
    record.guid = std::to_string(id);
    record.name = Config::get_battle_random_name();
    // In online team battles with 3 members, ids 1 to 3 share camp 0 and ids 4 to 6 camp 1.
    // Otherwise each robot is a camp of its own, id - 1.
    record.camp = settings.is_online && battle_type != battle_kind::kSingle ? (id - 1) / member_num : id - 1;
    record.role_id = settings.is_newplayer_guide
                         ? kTutorialRobotRole
                         : BattleOperation::random(kFirstRobotRole, kFirstRobotRole + kRobotRoles);
    record.role_level = 1;
    if (const t_role* role = Config::get_t_role(record.role_id)) record.sex = role->sex;
    record.avatar = record.role_id + kAvatarOfRole;
    record.cup = BattleOperation::random(0, kRobotCupLimit);
    record.toukuang = Config::get_battle_random_toukuang();
    record.region_id = 0;
    // The level doubles as the robot mark: InitOtherAIPos passes over records where it is 0 or
    // less.
    record.is_ai = ai_level;
    // Seat 20 starts at 2000000. Seat 21 would start at 2100000, the boss's range, so the seats
    // must not go past 20.
    record.re_tid = id * kReleasesPerUnit;
    InitAIBaseInfo(record);
    addplayer(std::move(record), true);
}

// The position must be set already, since it becomes the home.
void BattlePlayers::InitAIBaseInfo(battle_player& record) {
    record.EnterAiState(0);
    record.eyeRange = BattleOperation::random(kMinRobotSight, kMaxRobotSight);
    record.attack_state = 0;
    record.attackZhen = 0;
    record.attack_guid.clear();
    record.SetHome(record.position());
}

// Because the draw comes before the robot check, the number of draws follows from the length of
// the list and not from who is a robot. Home moves along with the position.
void BattlePlayers::InitOtherAIPos() {
    for (const auto& unit : players_list) {
        const WorldPoint point = BattleOperation::get_avilialbe_xy();  // Drawn for humans too.
        if (unit->player.is_ai <= 0) continue;
        unit->player.SetPosition(point);
        unit->player.SetHome(point);
    }
}

// A row is drawn for each penguin, so one flock can mix the rows of its kind.
void BattlePlayers::addpenguin() {
    for (const auto& [kind, flock] : Config::t_penguin_nums) {
        for (int index = 0; index < flock.num; ++index) {
            const t_penguin* row = Config::get_random_t_penguin(kind);
            if (Required(row, "the kinds in t_penguin", kind)) AddPenguin(*row, index);
        }
    }
}

void BattlePlayers::addbossUnit() {
    const auto& rows = Config::t_boss_list;
    if (rows.empty()) return engine::Log::Error("the battle needs a row in t_boss_attr");
    // The upper bound is exclusive, which keeps the index inside the list; the check above keeps
    // the range from being empty.
    AddBoss(*rows[BattleOperation::random(0, std::ssize(rows))], kParkingPoint, 0);
}

// Unlike the boss of init_ai, this one stands at its row's birth point and is born in the current
// frame. An unknown id adds nothing.
void BattlePlayers::addSpecBossUnit(int boss_id) {
    if (const t_boss_attr* row = Required(Config::get_t_boss_attr(boss_id), "t_boss_attr", boss_id)) {
        AddBoss(*row, {row->birth_x, row->birth_y}, zhen);
    }
}

}  // namespace game
