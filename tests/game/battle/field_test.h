#pragma once

#include <gmock/gmock.h>

#include "game/battle/battle_grid.h"
#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace test {

using namespace game;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using Arena = BattlePlayers;

/// Writes down, as short lines, what the world tells its observers.
struct Spy : WorldView, WorldProgress, WorldHost {
    std::vector<std::string> lines;
    std::map<int, int> checksums;  ///< By frame.

    template <typename... Words>
    void Note(const Words&... words) {
        std::string line;
        ((line += fmt::format("{} ", words)), ...);
        line.pop_back();
        lines.push_back(line);
    }
    /// The lines that start with the word.
    std::vector<std::string> Of(const std::string& word) const;

    void AddPlayer(const BattleAnimalPlayer& bp, const std::string& weapon, bool ring) override {
        Note("player", bp.player.guid, weapon, ring);
    }
    void SetAlpha(const BattleAnimal& bp, float alpha) override { Note("alpha", bp.animal.guid, alpha); }
    void LeaveSnowman(const BattleAnimalPlayer& bp) override { Note("melt", bp.player.guid); }
    void PlayAction(const BattleAnimal&, int channel, const std::string& name, float) override {
        Note("action", channel, name);
    }
    void ShowChargeEffect(const BattleAnimalPlayer&, const std::string& name, float) override {
        Note("charge", name, Arena::zhen);
    }
    void AddEffect(const battle_effect& be, const std::string& name) override {
        Note("effect", name, be.effect.r);
    }
    void Disappear(const battle_effect&, const std::string& name, bool) override { Note("burst", name); }
    void AddItem(const battle_item& holder) override { Note("item", holder.item.id); }
    void show_kill(BattleAnimal& victim, BattleAnimal& killer, int streak) override {
        Note("kill", victim.animal.guid, "by", killer.animal.guid, streak);
    }
    void show_boss_tips(const std::string& text, int seconds, bool) override {
        Note("warning", text, seconds, Arena::zhen);
    }

    void Init() override { Note("recount"); }
    void OnlyBattleSkillRelationForMan(BattleAnimalPlayer&, int skill,
                                       const std::map<std::string, int>& hits) override {
        Note("hits", skill, hits.size());
    }
    void OnlyBattleSkillRelationForSkill(BattleAnimalPlayer&, int skill, int other, int count) override {
        Note("stopped", skill, other, count);
    }

    void send_code() override;
    void send_reset() override { Note("reset"); }
    void send_move_stop_true() override { Note("flush", Arena::zhen); }
};

/// An empty world at frame 1, on the frozen tables and map of fixture/.
///
/// The field spans 80000 to 720000 on both axes, with a rock over x 200000..260000, y 500000..560000 and
/// grass over x 500000..550000 (patch 1) and 600000..650000 (patch 2), y 100000..150000. Every role has 1000
/// hit points, 100 attack and a radius of 5000; role 1001 has no defence, the others 25.
class FieldTest : public testing::Test {
protected:
    static constexpr char kMe[] = "1000001";
    static constexpr int kMid = 400000;

    FieldTest();
    ~FieldTest() override;

    /// A human in a camp of its own, `dx` east and `dy` north of the middle.
    static BattleAnimalPlayer& AddPlayer(const std::string& guid, int dx = 0, int dy = 0, int role_id = 1001);
    static BattleAnimalMonster& AddPenguin(int id, int dx = 0, int dy = 0);
    static void Place(BattleAnimal& unit, WorldPoint point);
    static void Play(int frames);
    /// An effect of the launcher at the middle, heading east.
    static battle_effect& Launch(BattleAnimal& launcher, int effect_id, WorldPoint target = {kMid, kMid});
    /// Lands a new effect of that row on the target, and gives the hit points that it cost.
    static int Hit(BattleAnimal& target, BattleAnimal& launcher, int effect_id = kThrowEffectId);
    /// Makes the next draws in 0..99 come out as given.
    static void RigDraws(const std::vector<int>& percents);

    const TempAssets assets_;
    const LogCapture log_;
    Spy spy_;
};

}  // namespace test
