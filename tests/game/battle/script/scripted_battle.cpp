/*
 * Plays a whole battle with scripted humans and keeps a log from which it can be played again.
 * PlayScriptedBattle fills in the log's header and starts the world from it through CatchUp; then,
 * for each frame, Script sends operations and the battle moves on by one. Send is the one way in
 * for these operations, so the battle and the log get the same ones. CatchUp also takes a finished
 * log and runs the battle up to its end.
 */
#include "tests/game/battle/script/scripted_battle.h"

#include <random>
#include <stdexcept>

#include "game/battle/battle_start.h"
#include "game/data/tables/config.h"
#include "game/units/ai/steering.h"

namespace test {
namespace {

using namespace game;
using enum e_battle_msg;
using protocol::game::msg_battle_op;
using protocol::game::smsg_battle_link;

constexpr int kChecksumPeriod = 100;
constexpr int kSnapshotPeriod = 1000;
constexpr std::int64_t kSight = 110000;
/// Only the fixture tables have it; elsewhere it is refused.
constexpr int kDashSkill = 600101;

class Script {
public:
    // The plan is copied, but the log is held by reference and has to outlive the script.
    Script(const BattlePlan& plan, smsg_battle_link& log) : plan_(plan), log_(log), dice_(plan.seed) {}

    // Must run once a frame before Update, with frames in rising order, because joins, breaks and
    // the periodic messages are tied to exact frame numbers.
    void SendOperationsOf(int frame) {
        if (frame > 0 && frame % kSnapshotPeriod == 0) Send(MakeOp(MSG_BATTLE_STATE, 0));
        if (frame > 0 && frame % kChecksumPeriod == 0) Send(MakeOp(MSG_BATTLE_CODE, 0));
        for (int i = 0; i < plan_.humans; ++i) {
            const std::uint64_t guid = kFirstHuman + i;
            // The second human leaves at a third of the battle and joins again at half: in 6000
            // frames, out at 2000 and back at 3000.
            const bool takes_a_break = i == 1;
            // Joins are spread out: human 0 comes at frame 10, human 1 at 17, human 2 at 24.
            if (frame == 10 + 7 * i || (takes_a_break && frame == plan_.frames / 2)) {
                Send(MakeJoin(guid, i % plan_.team_num, 1008 - i % 8));
            }
            if (takes_a_break && frame == plan_.frames / 3) Send(MakeOp(MSG_BATTLE_OUT, guid));

            // Looked up afresh each frame, since the human may not have joined yet or may have
            // left. Those present act every fourth frame, and adding i keeps neighbours from
            // acting on the same one.
            const BattleAnimalPlayer* human = BattlePlayers::FindPlayer(std::to_string(guid));
            if (human && human->player.is_ai == 0 && (frame + i) % 4 == 0) Act(*human, guid);
        }
    }

private:
    bool OneIn(unsigned times) { return dice_() % times == 0; }

    // The stamp goes on first, so that the battle and the log hold the same frame. The battle gets
    // the operation before the log, as the move leaves `op` empty.
    void Send(msg_battle_op op) {
        op.set_zhen(BattlePlayers::zhen);
        BattlePlayers::AddOperation(op);
        *log_.add_ops() = std::move(op);
    }

    void Act(const BattleAnimalPlayer& human, std::uint64_t guid) {
        const auto send = [&](e_battle_msg code, const std::vector<int>& ints) {
            Send(MakeOp(code, guid, ints));
        };
        const battle_player& player = human.player;
        const BattleAnimal* enemy = NearestEnemy(human);
        // With no enemy in sight the human walks to the nearest snow, and the turn ends before the
        // attacks.
        const WorldPoint goal = enemy ? enemy->animal.position() : NearestItem(human);
        const int heading = HeadingTo(human, goal);
        const auto release = [&](int skill) {
            send(MSG_BATTLE_RELEASE, {skill, goal.x, goal.y, heading, 0});
        };

        // Between -60 and 59 degrees, so that humans do not walk in straight lines.
        const int swerve = static_cast<int>(dice_() % 120) - 60;
        send(OneIn(8) ? MSG_BATTLE_STOP : MSG_BATTLE_MOVE, {heading + swerve});
        if (player.talent_point > 0) send(MSG_BATTLE_TALENT, {1 + static_cast<int>(dice_() % 15)});
        if (OneIn(200)) {
            for (const auto code : {MSG_BATTLE_FUHUO, MSG_BATTLE_CHANGE_SKILL, MSG_BATTLE_INSIDE_MSG})
                send(code, {1});
        }
        if (!enemy) return;

        send(MSG_BATTLE_ATTACKR, {heading});
        const bool has_energy = player.cost >= BattlePlayers::POWERUP;
        // Each return below ends the turn, so a turn holds at most one release.
        if (human.hp_percent() < 25 && has_energy && OneIn(4)) return release(skill_ids::kSnowman);
        if (has_energy && OneIn(10)) {
            // A skill that was picked up goes first; without one it is the dash or the sprint, at
            // even odds.
            return release(player.skill_id != 0 ? player.skill_id
                           : OneIn(2)           ? kDashSkill
                                                : skill_ids::kSprint);
        }
        if (player.re_pre == 0 && OneIn(12)) return send(MSG_BATTLE_PRERELEASE, {1});
        // Without a charge the throw comes at once, unless the line above has just begun one.
        // During a charge one turn in eight throws, which at a turn every four frames means about
        // 32 frames of charging on average.
        if (player.re_pre == 0 || OneIn(8)) {
            release(skill_ids::kThrow);
            // Sent after the throw, so that the charge is still on when the release is handled.
            send(MSG_BATTLE_PRERELEASE, {0});
        }
    }

    static const BattleAnimal* NearestEnemy(const BattleAnimal& human) {
        const BattleAnimal* nearest = nullptr;
        // Squares need 64 bits: 110000 squared is 12100000000, far above INT_MAX. An enemy at
        // exactly kSight is not seen, and of two at the same distance the first visited stays.
        std::int64_t least = kSight * kSight;
        BattlePlayers::ForEachUnit([&](const BattleAnimal& unit) {
            const std::int64_t distance = SquaredDistance(human, unit.animal.position());
            if (unit.is_die || unit.animal.camp == human.animal.camp || distance >= least) return;
            nearest = &unit;
            least = distance;
        });
        return nearest;
    }

    static WorldPoint NearestItem(const BattleAnimal& human) {
        // Starts beyond the far corner of the map, so that snow lying on the map is nearer. With
        // no snow at all the human heads for this point.
        WorldPoint nearest{kMapSize * 2, kMapSize * 2};
        for (const auto& [tid, holder] : BattlePlayers::items) {
            const WorldPoint point{holder->item.x, holder->item.y};
            if (IsSnow(holder->item.id) && SquaredDistance(human, point) < SquaredDistance(human, nearest))
                nearest = point;
        }
        return nearest;
    }

    const BattlePlan plan_;
    smsg_battle_link& log_;
    std::minstd_rand dice_;  ///< Its raw values are the same with every standard library.
};

}  // namespace

// Leaves the frame unset; whoever sends or stores the operation has to stamp it.
msg_battle_op MakeOp(e_battle_msg code, std::uint64_t guid, const std::vector<int>& ints) {
    msg_battle_op op;
    op.set_opcode(static_cast<int>(code));
    op.set_guid(guid);
    op.mutable_param_ints()->Add(ints.begin(), ints.end());
    return op;
}

msg_battle_op MakeJoin(std::uint64_t guid, int camp, int role_id) {
    // Gives each guid its own block of 100000 numbers by its last two digits: 1000001 starts at
    // 10100000. Guids that agree in those digits share a block.
    const int re_tid = 10000000 + 100000 * static_cast<int>(guid % 100);
    // The order of the numbers is what gives them meaning. After ten single values comes the count
    // 2 with two groups of four, one starting with 1 and one with 2; then the count 3 with its
    // three values. A group added or removed needs its count changed too.
    msg_battle_op op = MakeOp(MSG_BATTLE_IN, guid,
                              {camp,
                               role_id,
                               2,
                               role_id % 2,
                               1011001,
                               7,
                               1,
                               44,
                               re_tid,
                               0,  //
                               2,
                               1,
                               slot::kReflect,
                               0,
                               20,
                               2,
                               200201,
                               skill_attr::kDamage,
                               15,  //
                               3,
                               101,
                               0,
                               301});
    op.add_param_strings("Player " + std::to_string(guid));
    return op;
}

smsg_battle_link PlayScriptedBattle(const BattlePlan& plan) {
    smsg_battle_link log;
    log.set_battle_guid(plan.seed);
    log.set_type(plan.type);
    log.set_team_num(plan.team_num);
    log.set_member_num(plan.member_num);
    log.set_seed(plan.seed);
    log.set_seed_add(977);
    // Gives the reply a state that stands at frame 0, so the battle starts from its beginning.
    log.mutable_state()->set_zhen(0);
    CatchUp(log);

    Script script(plan, log);
    for (int frame = 0; frame < plan.frames; ++frame) {
        script.SendOperationsOf(frame);
        // Lets the battle run one frame further, and Update then plays it with the operations just
        // sent.
        ++BattlePlayers::max_zhen;
        BattlePlayers::Update();
    }
    // Set after the last frame, because the CatchUp above had to start a battle with nothing yet
    // to make up for. With these two the log describes one that has run for all its frames.
    log.set_is_state(1);
    log.set_zhen(plan.frames);
    return log;
}

void CatchUp(const smsg_battle_link& reply) {
    // A battle that fails to start throws, so a test cannot go on with a world that was never set
    // up.
    if (!StartLinkedWorld(reply)) throw std::runtime_error("the battle did not start");
    while (BattlePlayers::jiasu) BattlePlayers::Update();
}

}  // namespace test
