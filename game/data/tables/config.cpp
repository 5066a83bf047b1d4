/*
 * Loads the game's tables in a fixed order under an exclusive lock, and picks rewards and random
 * entries from them. Code that reads tables while a reload may happen holds a ReadLock, which
 * shares the mutex that Init takes alone. EnsureLoaded runs Init with its default arguments when
 * no finished load stands. The random picks go through Draw, which uses the generator given to
 * SetBattleRandom if there is one and engine::Random otherwise.
 */
#include "game/data/tables/config.h"

#include <mutex>
#include <shared_mutex>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/data/tables/table.h"

namespace game {
namespace {

/// Robot players wear only the plainest head frames.
constexpr std::size_t kRobotFrames = 3;

std::shared_mutex reload_mutex;
// True only when the latest load reached its end; a loader that throws leaves it false, and the
// next EnsureLoaded loads again.
bool loaded = false;
Config::BattleRandom battle_random;

// Picks from the first `size` entries, so the generator must return an index from 0 up to but not
// including count; at throws for an index past the pool. The result refers into the pool and must
// not outlive it.
template <class Value>
const Value& Draw(const std::vector<Value>& pool, std::size_t size) {
    const int count = static_cast<int>(size);
    return pool.at(battle_random ? battle_random(0, count) : engine::Random::Range(0, count));
}

}  // namespace

// Readers do not block one another, but Init waits for them all. A thread that holds a ReadLock
// must not call Init, because a std::shared_mutex cannot be locked again by its holder.
Config::ReadLock::ReadLock() { reload_mutex.lock_shared(); }
Config::ReadLock::~ReadLock() { reload_mutex.unlock_shared(); }

void Config::Init(int language, const TableSource& source) {
    // t_lang comes first: the other tables translate their texts as they load.
    static constexpr void (*kLoaders[])(const TableSource&) = {
        parse_t_lang,
        parse_t_role,
        parse_t_boss_attr,
        parse_t_name,
        parse_t_toukuang,
        parse_t_fashion,
        parse_t_bodysize,
        parse_t_battle_exp,
        parse_t_battle_item,
        parse_t_battle_buff,
        parse_t_ai_attr,
        parse_t_skill,
        parse_t_role_skill,
        parse_t_skill_effect,
        parse_t_skill_xiaoguo,
        parse_t_role_buff,
        parse_t_task,
        parse_t_daily,
        parse_t_guide,
        parse_t_preguide,
        parse_t_battle_attr,
        parse_t_teamid,
        parse_t_avatar,
        parse_t_exp,
        parse_t_vip_attr,
        parse_t_cup,
        parse_t_penguin,
        parse_t_penguin_num,
        parse_t_battle_item_pos,
        parse_t_scarf,
        parse_t_battle_msg,
        parse_t_hp_recover,
        parse_t_script_str,
        parse_t_guide_btn_path,
        parse_t_guide_init,
        parse_t_guide_condition,
        parse_t_ui_label,
        parse_t_foregion,
        parse_t_item,
        parse_t_role_level,
        parse_t_biaoqing,
        parse_t_region,
        parse_t_resource,
        parse_t_shop,
        parse_t_error,
        parse_t_chest,
        parse_t_attr,
        parse_t_achievement,
        parse_t_recharge,
        parse_t_talent,
        parse_t_sign,
        parse_t_item_box,
        parse_t_achievement_reward,
        parse_t_preload,
        parse_t_mode,
        parse_t_daily_reward,
        parse_t_tips,
        parse_t_ai_setting,
        parse_t_rank_type,
        parse_t_withdrawal,
    };

    const std::scoped_lock lock(reload_mutex);
    loaded = false;
    // Set before the loaders run, since texts are translated during the load.
    language_ = language;
    for (const auto load : kLoaders) load(source);
    loaded = true;
}

void Config::EnsureLoaded() {
    if (!loaded) Init();
}

// The type picks the table and the id picks the row, so one id can name an item or a role. An
// unknown type gives null.
const tdic_reward* Config::get_t_reward(int type, int id) {
    engine::Log::Write(engine::LogLevel::kRoutineError, "type:" + std::to_string(type));
    switch (type) {
        case kRewardResource:
            return get_t_resource(id);
        case kRewardItem:
            return get_t_item(id);
        case kRewardRole:
            return get_t_role(id);
        case kRewardAvatar:
            return get_t_avatar(id);
        case kRewardChest:
            return get_t_chest(id);
        case kRewardHeadFrame:
            return get_t_toukuang(id);
        case kRewardFashion:
            return get_t_fashion(id);
        default:
            return nullptr;
    }
}

// An empty function hands the draws back to engine::Random.
void Config::SetBattleRandom(BattleRandom random) { battle_random = std::move(random); }

const std::string& Config::get_battle_random_name() {
    const std::vector<std::string>& names = t_names.at(kRobotNames);
    RequirePool("t_name", names.size());
    return Draw(names, names.size());
}

int Config::get_battle_random_toukuang() {
    // The draw covers the first three ids only, so the pool is checked for three entries and not
    // just one.
    RequirePool("t_toukuang", t_toukuang_ids.size(), kRobotFrames);
    return Draw(t_toukuang_ids, kRobotFrames);
}

// A type without creatures gives null, which callers must test for. No pool check is needed,
// because a type's list is created by its first creature.
const t_penguin* Config::get_random_t_penguin(int type_id) {
    const auto* creatures = penguinTypeDict.Find(type_id);
    return creatures ? Draw(*creatures, creatures->size()) : nullptr;
}

// The pointer leads into loaded table data, so it must not be kept past a reload.
const t_region* Config::get_random_region() {
    RequirePool("t_region", t_region_list.size());
    return Draw(t_region_list, t_region_list.size());
}

}  // namespace game
