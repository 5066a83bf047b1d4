// The shipped tables as a first-time player meets them.

#include <random>

#include "engine/core/launch_resets.h"
#include "game/battle/battle_start.h"
#include "game/data/tables/config.h"
#include "game/units/ai/steering.h"
#include "tests/game/battle/field_test.h"
#include "tests/game/battle/script/scripted_battle.h"

namespace test {
namespace {

constexpr int kBattles = 6;
constexpr int kFrames = 9600;
/// About what the camera shows around the player.
constexpr std::int64_t kSight = 90000;

/// Walks to the nearest snow, but first to within `closes_to` of a rival in sight; taps the throw button
/// about once a second, takes any talent and dawdles one second in four. Never leads a target, dodges,
/// charges or uses a skill.
class Newcomer {
public:
    Newcomer(BattleAnimalPlayer& me, int closes_to, int seed) : me_(me), closes_to_(closes_to), dice_(seed) {}

    void Act() {
        constexpr int kReactionFrames = 6;
        if (Arena::zhen % kReactionFrames != 0 || me_.is_die) return;
        Arena::Talent1(me_, 1 + static_cast<int>(dice_() % Config::t_talents.size()));

        const BattleAnimal* rival = NearestOf(Arena::players_list);
        const BattleAnimal* target = rival ? rival : NearestOf(Arena::penguin_list);
        if (target && IsWithin(*target, me_.attr->range()) && dice_() % 3 == 0) {
            ReleaseAt(me_, skill_ids::kThrow, target->animal.position());
        }
        if (Arena::zhen / kFramesPerSecond % 4 == 0) return Halt(me_);
        WalkTowards(me_, rival && !IsWithin(*rival, closes_to_) ? rival->animal.position() : NearestSnow());
    }

    bool has_company() const { return NearestOf(Arena::players_list) || NearestOf(Arena::penguin_list); }

private:
    bool IsWithin(const BattleAnimal& unit, std::int64_t distance) const {
        return SquaredDistance(me_, unit.animal.position()) <= distance * distance;
    }

    /// The nearest of the units that it can see, or null.
    const BattleAnimal* NearestOf(const auto& units) const {
        const BattleAnimal* nearest = nullptr;
        std::int64_t least = kSight * kSight;
        for (const auto& unit : units) {
            const std::int64_t distance = SquaredDistance(me_, unit->animal.position());
            if (unit->is_local() || unit->is_die || distance >= least) continue;
            if (!BattleOperation::can_see(me_, unit.get())) continue;
            nearest = unit.get();
            least = distance;
        }
        return nearest;
    }

    WorldPoint NearestSnow() const {
        WorldPoint nearest = kParkingPoint;
        for (const auto& [tid, holder] : Arena::items) {
            const WorldPoint point{holder->item.x, holder->item.y};
            if (IsSnow(holder->item.id) && SquaredDistance(me_, point) < SquaredDistance(me_, nearest))
                nearest = point;
        }
        return nearest;
    }

    BattleAnimalPlayer& me_;
    const int closes_to_;
    std::minstd_rand dice_;
};

/// Means over the battles.
struct Outcome {
    double kills = 0;
    double deaths = 0;
    double place = 0;
    double in_company = 0;    ///< Share of the time with a rival or a penguin in sight.
    double at_top_level = 0;  ///< Share of the time with nothing left to learn.
};

/// In a fresh account's role, with no bonuses or fashions.
void Join() {
    auto join = MakeOp(e_battle_msg::MSG_BATTLE_IN, kFirstHuman,
                       {0, 1001, 1, 0, 1011001, 0, 1, 0, 10000000, 0, 0, 0});
    join.add_param_strings("Newcomer");
    Arena::AddOperation(join);
    Arena::Play();
}

void PlayOneBattle(int closes_to, int seed, Outcome& mean) {
    ASSERT_TRUE(StartOfflineWorld(seed * 1234567, seed * 31));
    Arena::max_zhen = kFrames - 1;
    Join();
    ASSERT_TRUE(Arena::me);

    constexpr double kWeight = 1.0 / kBattles;
    const battle_player& me = Arena::me->player;
    Newcomer newcomer(*Arena::me, closes_to, seed);
    while (Arena::Play()) {
        newcomer.Act();
        mean.in_company += newcomer.has_company() * kWeight / kFrames;
        mean.at_top_level += (me.level == Config::max_battle_level) * kWeight / kFrames;
    }
    const auto is_ahead = [&me](const auto& rival) { return rival->player.score > me.score; };
    mean.kills += me.sha * kWeight;
    mean.deaths += me.die * kWeight;
    mean.place += (1 + std::ranges::count_if(Arena::players_list, is_ahead)) * kWeight;
}

struct Case {
    const char* name;
    bool is_online;  ///< Online robots are a level stronger than those of a fresh account's offline battle.
    int closes_to;
    double least_kills;
    double least_deaths;
    double most_deaths;
};

class NewcomerBalance : public testing::TestWithParam<Case> {
protected:
    NewcomerBalance() { Config::Init(); }
    ~NewcomerBalance() override { engine::LaunchResets::RunAll(); }
};

TEST_P(NewcomerBalance, HoldsItsOwnInALivelyArena) {
    const Case& expected = GetParam();
    Arena::settings = {.map_name = "vb_fight001",
                       .local_guid = std::to_string(kFirstHuman),
                       .is_online = expected.is_online};
    Outcome mean;
    for (int seed = 1; seed <= kBattles; ++seed) PlayOneBattle(expected.closes_to, seed, mean);

    EXPECT_GE(mean.kills, expected.least_kills);
    EXPECT_GE(mean.deaths, expected.least_deaths) << "the robots are harmless";
    EXPECT_LE(mean.deaths, expected.most_deaths);
    EXPECT_LE(mean.place, 3.5);
    EXPECT_GE(mean.in_company, 0.45);
    EXPECT_LE(mean.at_top_level, 0.4);
}

INSTANTIATE_TEST_SUITE_P(ShippedBattle, NewcomerBalance,
                         testing::Values(Case{"OfflineGatherer", false, 70000, 2, 0, 3},
                                         Case{"OfflineBrawler", false, 30000, 7, 0.3, 5},
                                         Case{"OnlineGatherer", true, 70000, 1.5, 0, 4},
                                         Case{"OnlineBrawler", true, 30000, 5, 2, 10}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace test
