#pragma once

#include <functional>
#include <string>

#include "game/data/tables/ai_tables.h"
#include "game/data/tables/battle_tables.h"
#include "game/data/tables/goal_tables.h"
#include "game/data/tables/guide_tables.h"
#include "game/data/tables/item_tables.h"
#include "game/data/tables/match_tables.h"
#include "game/data/tables/notice_tables.h"
#include "game/data/tables/place_tables.h"
#include "game/data/tables/progress_tables.h"
#include "game/data/tables/role_tables.h"
#include "game/data/tables/shop_tables.h"
#include "game/data/tables/skill_tables.h"
#include "game/data/tables/text_tables.h"

namespace game {

/// The store of all design tables; each base class holds one topic. A lookup gives the stored row, which
/// lives until the next `Init`, or null.
///
/// `Init` belongs to the main thread, which reads freely. Any other thread reads under a `ReadLock`.
class Config : public TextTables,
               public RoleTables,
               public SkillTables,
               public ItemTables,
               public ShopTables,
               public BattleTables,
               public MatchTables,
               public AiTables,
               public ProgressTables,
               public GoalTables,
               public GuideTables,
               public PlaceTables,
               public NoticeTables {
public:
    /// Keeps `Init` waiting while another thread reads. No row may be kept beyond it. Does not nest.
    class ReadLock {
    public:
        ReadLock();
        ~ReadLock();
        ReadLock(const ReadLock&) = delete;
        ReadLock& operator=(const ReadLock&) = delete;
    };

    /// Draws an integer in [from, to) from the battle's shared sequence.
    using BattleRandom = std::function<int(int from, int to)>;

    Config() = delete;

    /// Loads every table afresh. Throws `TableError` at the first fault, leaving later tables unloaded.
    static void Init(int language = kEnglish, const TableSource& source = PackagedTables());
    /// Loads the packaged tables unless some `Init` has already succeeded.
    static void EnsureLoaded();

    /// The row that displays a reward.
    static const tdic_reward* get_t_reward(int type, int id);

    /// Set while a battle runs: each pick below then consumes one of its draws. When empty, the picks use the
    /// engine's generator, as the lobby's random-name button does.
    static void SetBattleRandom(BattleRandom random);
    static const std::string& get_battle_random_name();
    /// One of the first three head frames.
    static int get_battle_random_toukuang();
    /// Null, without a draw, for a type that has no creatures.
    static const t_penguin* get_random_t_penguin(int type_id);
    static const t_region* get_random_region();
};

}  // namespace game
