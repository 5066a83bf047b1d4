/*
 * Builds the small world that the battle tests share, and the helpers that drive it. The
 * constructor writes a map, loads the tables, starts an offline world and then overrides parts of
 * its state. The helpers act on the same static Arena, which the destructor resets so that no test
 * inherits another's world.
 */
#include "tests/game/battle/field_test.h"

#include "engine/core/assets.h"
#include "engine/core/launch_resets.h"
#include "game/battle/battle_start.h"
#include "game/battle/battle_state.h"
#include "game/data/tables/config.h"
#include "game/units/guid.h"

namespace test {
namespace {

// Writes 160 by 160 cells of 5000 units each, the northmost row first. Rows 20 to 29 hold the
// grass: columns 100 to 109 get 2 and columns 120 to 129 get 3, so the first patch spans x 500000
// to 550000.
std::string GrassOfTheField() {
    constexpr int kCells = 160;
    std::string text;
    for (int row = kCells - 1; row >= 0; --row) {
        for (int column = 0; column < kCells; ++column) {
            const int block = row / 10 == 2 ? column / 10 : 0;
            text += block == 10 ? '2' : block == 12 ? '3' : '0';
            text += column + 1 < kCells ? '\t' : '\n';
        }
    }
    return text;
}

}  // namespace

std::vector<std::string> Spy::Of(const std::string& word) const {
    std::vector<std::string> found = lines;
    std::erase_if(found, [&](const std::string& line) { return line.substr(0, line.find(' ')) != word; });
    return found;
}

void Spy::send_code() { checksums[Arena::zhen] = StateChecksum(); }

FieldTest::FieldTest() {
    assets_.Write("config/mission/field.txt", GrassOfTheField());
    engine::Assets::SetRoots({assets_.path(), FixturePath("game/battle/fixture")});
    Config::Init();
    Arena::Connect(&spy_, &spy_, &spy_);
    Arena::settings = {.map_name = "field", .local_guid = kMe, .is_online = true};
    EXPECT_TRUE(StartOfflineWorld(1, 1));
    // While jiasu is true the view is not told of items, effects or kills, so the spy would miss
    // them.
    Arena::jiasu = false;
    Arena::init_item = true;
    Arena::zhen = 1;
    Arena::item_num[item_kind::kSnow] = 1000;  // No snow falls.
    BattleOperation::set_random_seed(0, 100);
}

FieldTest::~FieldTest() {
    // While the spy still hears the world's last words.
    engine::LaunchResets::RunAll();
    // The spy is destroyed after this body, so no pointer to it may stay behind.
    Arena::Connect(nullptr, nullptr, nullptr);
}

BattleAnimalPlayer& FieldTest::AddPlayer(const std::string& guid, int dx, int dy, int role_id) {
    battle_player record;
    Arena::init_player(record);
    record.guid = guid;
    record.camp = static_cast<int>(GuidNumber(guid));
    // Keeps the release numbers of different players apart: player 2 counts on from 2000.
    record.re_tid = record.camp * 1000;
    record.role_id = role_id;
    record.role_level = 1;
    record.SetPosition({kMid + dx, kMid + dy});
    Arena::addplayer(record, true);
    Arena::change_player_list();
    return *Arena::FindPlayer(guid);
}

BattleAnimalMonster& FieldTest::AddPenguin(int id, int dx, int dy) {
    const t_penguin& row = Config::penguins.at(id);
    battle_monster record;
    record.guid = std::to_string(id);
    record.TakeIdentity(row);
    record.role_id = row.role_id;
    record.eyeRange = row.view_radius;
    record.SetPosition({kMid + dx, kMid + dy});
    record.SetHome(record.position());
    Arena::addmonster(record, true);
    return *Arena::penguin_list.back();
}

void FieldTest::Place(BattleAnimal& unit, WorldPoint point) {
    unit.animal.SetPosition(point);
    Arena::UpdateCell(unit);
}

void FieldTest::Play(int frames) {
    // The last frame is included: from frame 1, three frames set the limit to 3 and leave the
    // world at frame 4.
    Arena::max_zhen = Arena::zhen + frames - 1;
    while (Arena::Play()) {
    }
}

battle_effect& FieldTest::Launch(BattleAnimal& launcher, int effect_id, WorldPoint target) {
    battle_unit& unit = launcher.animal;
    // Read before the call, since the new effect takes this number.
    const int tid = Arena::tid;
    Arena::add_effect(++unit.re_tid, unit.camp, effect_id, kMid, kMid, target.x, target.y, 0, unit.guid,
                      kFollowNobody, 0);
    Arena::change_effect_list();
    return Arena::effects.at(tid);
}

int FieldTest::Hit(BattleAnimal& target, BattleAnimal& launcher, int effect_id) {
    const int before = target.animal.hp;
    battle_effect& be = Launch(launcher, effect_id);
    Arena::Attack(target, be, Arena::HitType::kHarm);
    Arena::del_effect(be.effect.tid);
    return before - target.animal.hp;
}

void FieldTest::RigDraws(const std::vector<int>& percents) {
    BattleOperation::rands.assign(1000, 0.5);
    BattleOperation::rand_index = 0;
    // Replaces the first draws, so at most 1000 may be given. The quarter keeps rounding from
    // reaching the number below: 7 becomes 0.0725, which times 100 and cut to a whole number is 7.
    std::ranges::transform(percents, BattleOperation::rands.begin(),
                           [](int percent) { return (percent + 0.25) / 100; });
}

}  // namespace test
