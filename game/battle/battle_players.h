#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/flat_index.h"
#include "game/battle/battle_constants.h"
#include "game/battle/battle_effect.h"
#include "game/battle/battle_item.h"
#include "game/battle/world_host.h"
#include "game/battle/world_progress.h"
#include "game/battle/world_view.h"
#include "game/net/proto/fwd.h"
#include "game/units/battle_animal_boss.h"
#include "game/units/battle_animal_monster.h"
#include "game/units/battle_animal_player.h"

namespace game {

struct t_battle_item_pos;
/// An operation waiting in the queue, as its handler reads it (operations.cpp).
struct QueuedOp;

/// What the controller tells the world. `Init` and `Fini` leave it alone.
struct WorldSettings {
    std::string map_name;
    std::string local_guid;  ///< The signed-in player.
    int account_level = 1;   ///< Chooses the robots of an offline battle.
    bool is_online = false;
    /// Every player's deeds count towards goals, not only the local player's: the server's replay.
    bool counts_everyone = false;
    bool is_newplayer_guide = false;  ///< The tutorial's script is running.
    bool is_end = false;              ///< No more frames are played.
};

/// The lockstep world, which every peer runs alike from one seed and one list of operations.
/// Each group of operations below is defined in the file that its heading names.
class BattlePlayers {
public:
    using Op = protocol::game::msg_battle_op;

    static constexpr int TICK = kFrameMs;
    static constexpr int FPS = kFramesPerSecond;
    static constexpr int POWERUP = 300;          ///< Energy in one cell.
    static constexpr int kCameraDistance = 170;  ///< In tenths of a scene unit.
    /// How far an online world may fall behind the frame limit before it asks to be rebuilt, and so how far
    /// ahead of the limit an operation can be stamped and still be waited for.
    static constexpr int kMaxFramesBehind = 160;

    static inline WorldSettings settings;

    // The battle.
    static inline std::string battle_guid;  ///< Empty offline.
    static inline int battle_type = 0;      ///< A `battle_kind`.
    static inline int self_camp = 0;
    static inline int team_num = 0;
    static inline int member_num = 0;
    static inline int seed = 0;
    static inline int seed_add = 0;
    static inline int dis = kCameraDistance;

    // The clock.
    static inline bool start = false;      ///< From `Init` to `Fini`.
    static inline bool jiasu = false;      ///< Fast-forwarding to catch up.
    static inline bool init_item = false;  ///< The first frame has placed items and robots.
    static inline int zhen = 0;            ///< The next frame to play.
    static inline int max_zhen = 0;        ///< The last frame that may be played.
    static inline int tid = 0;             ///< The next id of an effect or item.

    // Units. Guids sort as text, and that order is part of the contract.
    static inline std::map<std::string, std::shared_ptr<BattleAnimal>> players;  ///< Every kind of unit.
    /// The units of `players` whose guid is the decimal text of a number, by that number, as operations
    /// name them. The roster's functions change the two together.
    static inline engine::FlatIndex<std::uint64_t, BattleAnimal*> units_by_number;
    static inline std::vector<std::shared_ptr<BattleAnimalPlayer>> players_list;
    static inline bool players_list_change = false;
    static inline std::vector<std::shared_ptr<BattleAnimalMonster>> penguin_list;  ///< In creation order.
    static inline std::shared_ptr<BattleAnimalBoss> Boss;
    static inline std::shared_ptr<BattleAnimalPlayer> me;
    static inline std::map<int, std::vector<std::string>> Camps;

    // Effects and items, by tid.
    static inline std::map<int, battle_effect> effects;
    static inline std::vector<battle_effect*> effects_list;  ///< A new effect joins at the next rebuild.
    static inline bool effects_list_change = false;
    static inline std::map<int, std::shared_ptr<battle_item>> items;
    static inline std::map<int, int> item_num;  ///< Live items by `item_kind`.

    // battle_players.cpp

    /// Sets whom the world calls; null means nobody. They must stay alive until replaced.
    static void Connect(WorldView* view, WorldProgress* progress, WorldHost* host);
    static WorldView& view();
    static WorldProgress& progress();
    static WorldHost& host();
    /// Starts an empty world on `settings.map_name`. False, with the reason logged, when the map is unusable.
    [[nodiscard]] static bool Init(const std::string& guid);
    /// Empties and stops the world.
    static void Fini();
    static BattleAnimal* FindUnit(const std::string& guid);
    /// `FindUnit` of the number's decimal text.
    static BattleAnimal* FindUnitByNumber(std::uint64_t guid);
    static BattleAnimalPlayer* FindPlayer(const std::string& guid);
    /// The units of `BattleGrid::get`, in its order: whole cells, with no test of distance.
    static std::vector<BattleAnimal*> UnitsNear(int x, int y, int sz);
    /// `UnitsNear` into `units`, whose room is kept.
    static void UnitsNear(int x, int y, int sz, std::vector<BattleAnimal*>& units);
    /// Visits the players, the penguins and the boss, in the order in which they act.
    template <typename Visit>
    static void ForEachUnit(Visit visit) {
        for (const auto& player : players_list) visit(*player);
        for (const auto& penguin : penguin_list) visit(*penguin);
        if (Boss) visit(*Boss);
    }
    static int MsSince(int frame) { return (zhen - frame) * TICK; }

    // frame_loop.cpp

    /// Once per engine frame: plays up to the limit, then moves the views.
    static void Update();
    /// The views of effects, units and the camera, then of the items in flight: once per engine frame, live.
    static void Pos() { view().Pos(); }
    static void ItemPos() { view().ItemPos(); }
    /// Plays one frame; false at the limit.
    static bool Play();
    static void PlayersAI();
    static void Disjiasu();
    static void do_iteminit();

    // operations.cpp

    /// Queues an operation for the frame it is stamped with; dropped while the world is stopped.
    static void AddOperation(const Op& msg);
    /// The same for an operation that the server relays as it goes: refused when stamped further ahead of
    /// the frame limit than `kMaxFramesBehind`.
    static void AddRelayedOperation(const Op& msg);
    static void ClearOperations();
    /// Applies those of the current frame. A malformed one changes nothing and draws nothing.
    static void do_operation();
    /// Takes the oldest off the queue. What it points to stays valid until the queue is next found empty
    /// after playing a frame.
    static QueuedOp RemoveOperation();
    // The handlers of the codes that do something, each given an operation of the current frame.
    static void In(const QueuedOp& op);
    static void Out(const QueuedOp& op);
    static void BattleState(const QueuedOp& op);
    static void BattleCode(const QueuedOp& op);
    static void Move(const QueuedOp& op);
    static void Stop(const QueuedOp& op);
    static void PreRelease(const QueuedOp& op);
    static void Release(const QueuedOp& op);
    static void Talent(const QueuedOp& op);
    static void Attackr(const QueuedOp& op);
    static void BattleInsideMsg(const QueuedOp& op);

    // unit_orders.cpp: what operations, offline input and the AI do to a unit.

    static void Move1(BattleAnimal& bp, int r);
    static void Stop1(BattleAnimal& bp, int r);
    static void Attackr1(BattleAnimal& bp, int r);
    static void PreRelease1(BattleAnimalPlayer& bp, int state);
    static void Talent1(BattleAnimalPlayer& bp, int talent_id);
    static void BattleInsideMsg1(const std::string& guid, int id);
    /// Enters or leaves the snowman form; `is_init` for a record that arrives in it.
    static void MakeXueren(BattleAnimalPlayer& bp, bool flag, bool is_init);
    /// The model that the player wears in the snowman form.
    static std::string SnowmanModel(const BattleAnimalPlayer& bp);

    // release_start.cpp

    /// Starts a release towards (x, y), if the unit may. Whether it owns the skill is not tested.
    static void Release1(BattleAnimal& bp, int id, int x, int y, int r);

    // unit_step.cpp

    static void do_player();
    static void do_player1(BattleAnimal& bp);
    /// Tells the grid where the unit is now, and looks up its grass.
    static void UpdateCell(BattleAnimal& bp);
    /// How long the snowman form lasts before it melts.
    static int SnowmanMs();

    // unit_roster.cpp

    static void addplayer(battle_player record, bool is_new);
    static void addmonster(battle_monster record, bool is_new);
    static void addboss(battle_boss record, bool is_new);
    /// `players_list`, `penguin_list` and `Boss` keep the unit.
    static void delplayer(const std::string& guid);
    static void change_player_list();
    static void change_player_camp_member();
    static bool BossIsActive() { return Boss && !Boss->is_die; }

    // unit_spawning.cpp

    // Each sets a new record's starting values, and draws its spawn point.
    static void init_player(battle_player& record);
    static void init_monster(battle_monster& record);
    static void init_boss(battle_boss& record);
    /// Fills every seat with a robot, then adds the boss and the penguins.
    static void init_ai();
    static void add_ai(int id, int ai_level);
    static void InitAIBaseInfo(battle_player& record);
    /// Scatters the robots that the tutorial kept off the map.
    static void InitOtherAIPos();
    static void addpenguin();
    static void addbossUnit();
    /// The tutorial's boss, at its row's birth point.
    static void addSpecBossUnit(int boss_id);

    // combat.cpp

    enum class HitType { kHarm = 1, kHeal = 2 };
    static void Attack(BattleAnimal& target, battle_effect& be, HitType atype);
    static void Recover(BattleAnimal& target, battle_effect& be);
    static void AttackPenguin(BattleAnimalPlayer& target, BattleAnimalMonster& penguin);

    // kills.cpp

    /// `victim` dies by the hand of `killer`.
    static void jisha(BattleAnimal& killer, BattleAnimal& victim);

    // revival.cpp

    /// Revives a dead unit.
    static void Fuhuo(BattleAnimal& bp);
    static void init_player1(BattleAnimalPlayer& bp);
    static void init_monster1(BattleAnimalMonster& bp);
    static void init_boss1(BattleAnimalBoss& bp);

    // effects.cpp

    /// Creates the effect of row `id` and its companions, from (x, y) towards (xx, yy).
    static void add_effect(int re_tid, int camp, int id, int x, int y, int xx, int yy, int r,
                           const std::string& re_guid, const std::string& follow_guid, int re_ur);
    static void add_effect2(EffectState state);
    /// The hit pass, then a step of flight.
    static void do_effect();
    static void do_effect_follow();
    static void del_effect(int effect_tid);
    static void change_effect_list();

    // effect_hits.cpp

    static void do_effect1();

    // achievement_tallies.cpp

    static void BeforeKills(BattleAnimalPlayer& killer, const BattleAnimalPlayer& victim, int rank);
    static void AccumKillInBuffer(BattleAnimalPlayer& bp);
    static void fillEffectInfo(BattleAnimalPlayer& victim, battle_effect& be);
    /// Hands an ending effect's tallies to its siblings, or reports them when it is the last.
    static void HandOverTallies(const battle_effect& be);

    // items.cpp

    /// Snow without a size `pr` draws one. Null for a kind without a row. A spawn point names itself as
    /// `birth_pos`, but every item made in the battle is recorded as born nowhere, so that a spawn point
    /// counts its own items as occupying its area too.
    static std::shared_ptr<battle_item> add_item(int id, int x, int y, std::optional<int> pr = {},
                                                 int birth_pos = 0);
    static std::shared_ptr<battle_item> add_item2(const battle_item_base& record);
    /// Shows an item on the ground.
    static void add_item_obj(const battle_item& holder) { view().AddItem(holder); }
    /// Drops an item near (x, y).
    static void add_random_item(int id, int x, int y, int max_dis = 20000);
    /// Drops snow of size `r` near (x, y).
    static void add_random_item1(int x, int y, int r, int max_dis, int id = item_ids::kSnow);
    /// Tops up the snow.
    static void do_check_item();
    /// Refills the spawn points that lie empty.
    static void do_check_pos_item();
    static bool IsExistInArea(const t_battle_item_pos& area);
    /// Hands the items in reach to the players.
    static void do_item();
    static void del_item(int item_tid, const BattleAnimal* taker);

    // presentation.cpp: decides what the view shows, and changes no rule's input.

    /// Asks for an animation, unless it is playing already. Throws go to `layer_index`, the rest to channel
    /// 0.
    static void action(BattleAnimal& bp, const std::string& name, std::optional<float> speed = {},
                       int layer_index = 1);
    /// Fades the unit by what the local player can see of it.
    static void CalcCao(const BattleAnimal& bp);
    /// 0 hidden, 0.5 in cover, 1 in the open; the view acts only on a change.
    static void set_alpha(const BattleAnimal& bp, float a) { view().SetAlpha(bp, a); }
    static void Disappear(const battle_effect& be, const std::string& name, bool in_the_air);
    static void ShowNumber(BattleAnimal& bp, int number, FloatingText kind);
};

}  // namespace game
