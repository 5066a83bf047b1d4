// The tables and the map that players get: what the rules need of them, and that robots make a battle of
// them.

#include <set>

#include "engine/core/launch_resets.h"
#include "game/battle/battle_start.h"
#include "game/data/tables/config.h"
#include "game/units/body_radius.h"
#include "tests/game/battle/field_test.h"

namespace test {
namespace {

// The fixture loads the tables but starts no arena, so a test that needs the map or units calls
// Arena::Init or StartOfflineWorld itself.
class ShippedBattle : public testing::Test {
protected:
    ShippedBattle() {
        Config::Init();
        Arena::settings = {.map_name = "vb_fight001", .is_online = true};
    }
    // A view connected by a test is a local of its body and is gone by now, so the arena must drop
    // its pointer before anything can report through it.
    ~ShippedBattle() override {
        Arena::Connect(nullptr, nullptr, nullptr);
        engine::LaunchResets::RunAll();
    }

    static void ExpectRows(const auto& table, const std::vector<int>& ids) {
        for (const int id : ids) EXPECT_TRUE(table.contains(id)) << id;
    }
    /// 0 names no row.
    static void ExpectLinks(const auto& table, std::vector<int> ids) {
        // The list is taken by value so that zeros can be dropped from it: {0, 5} checks row 5
        // only, and {0} checks nothing.
        std::erase(ids, 0);
        ExpectRows(table, ids);
    }
    static void ExpectRange(const auto& table, int first, int last) {
        for (int id = first; id <= last; ++id) ExpectRows(table, {id});
    }
    static bool Raises(int buff_id, int index) {
        return std::ranges::count(Config::t_battle_buffs.at(buff_id).attr, index, &pattr::param1) > 0;
    }
};

TEST_F(ShippedBattle, HasTheRowsThatTheRulesName) {
    using namespace skill_ids;
    ExpectRows(Config::t_skills, {kThrow, kSnowman, kSprint, kBossThrow, kBossSweep, kBossSlam, 201101});
    ExpectRange(Config::t_skills.at(kThrow), 1, 2);
    EXPECT_EQ(Config::get_t_skill(kThrow, 1)->link_effect, kThrowEffectId);
    for (const int id : {kSnowman, kSprint}) {
        const t_skill& skill = *Config::get_t_skill(id, 1);
        EXPECT_TRUE(skill.release_type == release_kind::kSelfBuff && skill.cd > 0 && skill.cost > 0) << id;
    }
    ExpectRows(Config::t_battle_buffs, {buff_ids::kCocoa, buff_ids::kShield, buff_ids::kBossCrown});
    EXPECT_TRUE(Raises(buff_ids::kSnowman, slot::kRegenerationPercent));
    EXPECT_TRUE(Raises(buff_ids::kLastStand, slot::kInvincible));
    EXPECT_TRUE(Raises(buff_ids::kLastStandCooldown, slot::kLastStandCooldown));

    ExpectRange(Config::t_battle_items, 0, 3);
    EXPECT_EQ(Config::t_battle_items.at(item_ids::kSnow).type, item_kind::kSnow);
    // Skill items sit in one unbroken run of kSkillCount ids. Each must lead to a skill with
    // levels 1 to 3, and level 0 must stay unused.
    for (int id = item_ids::kFirstSkill; id < item_ids::kFirstSkill + item_ids::kSkillCount; ++id) {
        const auto& levels = Config::t_skills.at(Config::t_battle_items.at(id).skill);
        ExpectRange(levels, 1, 3);
        EXPECT_FALSE(levels.contains(0)) << id;
    }
    ExpectRange(Config::t_battle_attrs, slot::kBlind, slot::kInvisible);
    ExpectRange(Config::t_roles, 1001, 1008);
    ExpectRange(Config::t_avatars, 1011001, 1011008);
    ExpectRange(Config::t_ai_attrs, 1, 3);
    EXPECT_EQ(Config::t_ai_attrs.size(), 3) << "any other row would scale humans or creatures";
    ExpectRange(Config::t_ai_settings, 1, static_cast<int>(Config::t_exps.size()));
    ExpectRange(Config::t_battle_exps, 1, Config::max_battle_level);
    ExpectRange(Config::t_bodysizes, 1, Config::max_score_level);
    ExpectRange(Config::t_scarfs, 1, Config::max_pf_level);
    // A level gives one talent point and a talent is full at three, so the quotient is the most
    // talents that a player can have filled. With a top level of 16, 15 points would fill five
    // talents, and eight rows would be needed to leave three.
    EXPECT_GE(std::ssize(Config::t_talents) - (Config::max_battle_level - 1) / 3, 3)
        << "three talents are always on offer";
    for (int text = 1; text <= 9; ++text) {
        const std::string key = fmt::format("BattlePlayers_00{}", text);
        EXPECT_NE(Config::get_t_script_str(key), key);
    }
}

TEST_F(ShippedBattle, SkillsLinkUpAndCanEnd) {
    for (const auto& [id, levels] : Config::t_skills) {
        for (const auto& [level, skill] : levels) {
            ExpectLinks(Config::t_skill_effects, {skill.link_effect});
            // A mix would let the lock of an interrupted skill pin the player during the next one.
            EXPECT_TRUE(id >= skill_ids::kBossThrow || skill.hy_td_time == 0) << id;
        }
    }
    // The boss's scaled radius is cut to a whole number here. The loop adds half a throw's
    // range_param to it, and the sum may not exceed one grid block.
    const int widest_body = BodyRadius("boss_yeti") * Config::t_boss_list.at(0)->body_scale;
    for (const auto& [id, effect] : Config::t_skill_effects) {
        SCOPED_TRACE(id);
        ExpectLinks(Config::t_skill_xiaoguos, {effect.link_xiaoguo});
        for (const int link :
             {effect.link_effect, effect.link_effect1, effect.togather_effect, effect.hit_effect}) {
            ExpectLinks(Config::t_skill_effects, {link});
            EXPECT_TRUE(link == 0 || link > id) << "links that only lead upwards cannot loop";
        }
        using namespace effect_kind;
        // Speed and a flying kind must come together: a throw or lob without speed fails, and so
        // does another kind that has one.
        EXPECT_EQ(effect.fx_speed > 0, effect.type == kThrow || effect.type == kLob);
        // Kinds are compared by their numeric order, so this covers kCone and whatever is numbered
        // above it. Their sh_time must last at least a frame and fit within the effect's time.
        EXPECT_TRUE(effect.type < kCone || (effect.sh_time >= kFrameMs && effect.time >= effect.sh_time));
        // A cone or ring may have a range_param of up to 180 or of exactly 360; 270 would fail.
        EXPECT_TRUE((effect.type != kCone && effect.type != kRing) || effect.range_param <= 180 ||
                    effect.range_param == 360);
        EXPECT_TRUE(effect.type != kThrow || widest_body + effect.range_param / 2 <= BattleGrid::BLOCK_SIZE);
    }
    for (const auto& [id, impact] : Config::t_skill_xiaoguos) {
        ExpectLinks(Config::t_battle_buffs, {impact.link_buff});
        EXPECT_TRUE(impact.jf_type == 0 || impact.jf_speed > 0) << id;
    }
    for (const auto& [id, tier] : Config::t_hp_recovers) ExpectRows(Config::t_battle_buffs, {tier.buff_id});
}

TEST_F(ShippedBattle, CreaturesAndSpawnPointsFitTheMapAndTheGuids) {
    ASSERT_TRUE(Arena::Init(""));
    for (const auto& [id, area] : Config::t_battle_refresh_items) {
        // Spawn point 0 is barred because a birth_pos of 0 marks an item that belongs to no spawn
        // point.
        EXPECT_TRUE(id != 0 && BattleGrid::can_move(area.pos_x, area.pos_y)) << id;
        for (const auto& choice : area.bts) ExpectRows(Config::t_battle_items, {choice.id});
    }
    std::set<int> guid_endings;
    for (const auto& [id, penguin] : Config::penguins) {
        // The last two digits must differ between penguins, as the set refuses a repeat: 1001 and
        // 1101 would both give 1.
        EXPECT_TRUE(id > 100 && guid_endings.insert(id % 100).second) << id;
        EXPECT_GT(penguin.view_radius, Config::t_roles.at(penguin.role_id).speed) << id;
        EXPECT_EQ(Config::t_skills.at(penguin.skill_id).at(1).release_type, release_kind::kCreatureStrike);
    }
    for (const t_boss_attr* boss : Config::t_boss_list) {
        EXPECT_TRUE(boss->id > 20 && boss->id < 100 && boss->refresh_t > boss->life_t);
        EXPECT_TRUE(BattleGrid::can_move(boss->birth_x, boss->birth_y));
        // Despite its name, buff_id is looked up among the battle items here, not among the buffs.
        EXPECT_EQ(Config::t_battle_items.at(boss->buff_id).type, item_kind::kBossCrown);
        EXPECT_TRUE(Config::get_t_avatar_id(boss->role_id));
    }
}

/// Counts what happens, and how long a walking robot gets nowhere.
struct Spectator : WorldView {
    void show_kill(BattleAnimal&, BattleAnimal&, int) override { ++seen["kill"]; }
    void EnterSnowman(const BattleAnimalPlayer&, const std::string&) override { ++seen["snowman"]; }
    void UnitRevived(const BattleAnimal& bp) override { seen["revival"] += bp.as_player() != nullptr; }
    void RemoveItem(const battle_item& holder, const BattleAnimal*) override {
        seen["snow"] += IsSnow(holder.item.id);
    }
    void PlayAction(const BattleAnimal& bp, int channel, const std::string&, float) override {
        if (channel == 1 && !bp.as_player())
            ++seen[bp.animal.type == unit_type::Boss ? "boss throw" : "peck"];
    }
    void AppendSamples() override {
        for (const auto& unit : Arena::players_list) {
            const battle_player& robot = unit->player;
            // The anchor is the place and frame at which the robot last got on. It is renewed when
            // the robot stands, cannot act, has is_xueren set or has left the 10000 around it.
            // Otherwise the stall grows: an anchor from frame 300 gives 150 at frame 450.
            auto& [anchor, since] = anchors[robot.guid];
            if (!robot.is_move || !unit->can_do() || robot.is_xueren ||
                BattleOperation::check_distance(anchor.x, anchor.y, robot.x, robot.y, 10000)) {
                // anchor and since are references into this same map entry, so the stall measured
                // below is 0 right after a renewal.
                anchors[robot.guid] = {robot.position(), Arena::zhen};
            }
            longest_stall = std::max(longest_stall, Arena::zhen - since);
        }
    }

    std::map<std::string, int> seen;
    std::map<std::string, std::pair<WorldPoint, int>> anchors;
    int longest_stall = 0;
};

TEST_F(ShippedBattle, RobotsMakeALivelyBattleOfIt) {
    constexpr int kBattles = 4;
    const LogCapture log;
    Spectator spectator;
    Arena::Connect(&spectator, nullptr, nullptr);
    for (int seed = 1; seed <= kBattles; ++seed) {
        ASSERT_TRUE(StartOfflineWorld(seed * 1234567, seed * 31));
        Arena::jiasu = false;
        Arena::max_zhen = 9599;
        // An anchor left from the last battle would pair its frame number with the new battle's
        // clock.
        spectator.anchors.clear();
        while (Arena::Play()) {
        }
        for (const auto& unit : Arena::players_list) spectator.seen["level"] += unit->player.level - 1;
    }
    const std::map<std::string, int> least_per_battle = {{"snow", 150},    {"level", 30},  {"snowman", 3},
                                                         {"kill", 5},      {"revival", 5}, {"peck", 10},
                                                         {"boss throw", 3}};
    // The minimum is for the sum of four battles, such as 600 for snow, so one quiet battle can be
    // made up by the others. An event that never happened reads as 0 and fails.
    for (const auto& [event, least] : least_per_battle)
        EXPECT_GE(spectator.seen[event], least * kBattles) << event;
    EXPECT_LT(spectator.longest_stall, 10 * kFramesPerSecond);
    EXPECT_THAT(log.text(), Not(testing::ContainsRegex("needs|missing|null")));
}

}  // namespace
}  // namespace test
