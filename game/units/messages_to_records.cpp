/*
 * Turns the protobuf messages of a battle snapshot into the records of the simulation. The field
 * lists included in the converters expand through the RECORD macros into assignments from msg to
 * info, so both names must stay in each function that includes a list. Players, monsters and
 * bosses share ReadUnit for their common part. Lists that do not pair up, or a table row that
 * Required does not deliver, give an empty optional in place of a half-filled record.
 */
#include "game/battle/required_row.h"
#include "game/data/tables/config.h"
#include "game/net/proto/battle_state.pb.h"
#include "game/units/type_transform.h"

namespace game {
namespace {

using namespace protocol::game;

template <typename List>
std::vector<typename List::value_type> ListOf(const List& list) {
    // The iterator pair copies the elements, so the record does not depend on the message's
    // lifetime.
    return {list.begin(), list.end()};
}

/// Whether parallel lists have one length; says so when they have not.
template <typename... Lists>
bool PairUp(const battle_unit& info, const std::vector<int>& first, const Lists&... others) {
    // The fold compares each list with the first: three talent ids beside two levels fail.
    if (((others.size() == first.size()) && ...)) return true;
    engine::Log::Error("the snapshot's lists of unit {} do not pair up", info.guid);
    return false;
}

// Each field of a list goes from `msg` to `info`.
#define RECORD_FIELD(T, member) info.member = msg.member();
#define RECORD_FIELD_AS(T, member, wire) info.member = msg.wire();
#define RECORD_LIST(T, member) info.member = ListOf(msg.member());
// Expands to nothing: a field listed this way keeps the value it has in the record.
#define RECORD_KEPT(T, member)
#define RECORD_BASE(member) info.member = msg.member();

bool ReadUnit(const msg_battle_unit& msg, battle_unit& info) {
    // Set before the lists are checked, because PairUp names the unit by it.
    info.guid = std::to_string(msg.guid());
#include "game/units/unit_fields.inc"
    return PairUp(info, info.save_re_id, info.save_re_zhen) && PairUp(info, info.buffs, info.buffs_time);
}

battle_item_base ReadItem(const msg_battle_item_base& msg, int birth_pos) {
    battle_item_base info;
#include "game/battle/item_fields.inc"
    info.birth_pos = birth_pos;
    return info;
}

}  // namespace

std::optional<battle_player> TypeTransform::toBattlePlayer(const msg_battle_player& msg) {
    battle_player info;
    if (!ReadUnit(msg.unit(), info)) return {};
    info.type = unit_type::Player;
#include "game/units/player_fields.inc"
    if (!PairUp(info, info.talent_id, info.talent_level)) return {};
    if (!PairUp(info, info.attr_type, info.attr_param1, info.attr_param2, info.attr_param3)) return {};
    return info;
}

std::optional<battle_monster> TypeTransform::toBattleMonster(const msg_battle_monster& msg) {
    battle_monster info;
    // For a monster, is_ai carries the id of its t_penguin row.
    const int id = msg.unit().is_ai();
    const t_penguin* row = Required(Config::get_t_penguin(id), "t_penguin", id);
    if (!row || !ReadUnit(msg.unit(), info)) return {};
    // Runs after ReadUnit, so whatever it sets replaces what the message gave.
    info.TakeIdentity(*row);
#include "game/units/monster_fields.inc"
    return info;
}

std::optional<battle_boss> TypeTransform::toBattleBoss(const msg_battle_boss& msg) {
    battle_boss info;
    // A boss's guid is the id of its t_boss_attr row.
    const auto id = static_cast<int>(msg.unit().guid());
    const t_boss_attr* row = Required(Config::get_t_boss_attr(id), "t_boss_attr", id);
    if (!row || !ReadUnit(msg.unit(), info)) return {};
    info.type = unit_type::Boss;
    info.camp = info.boss_id = row->id;
    info.name = row->name;
    info.role_level = 1;
#include "game/units/boss_fields.inc"
    return info;
}

EffectState TypeTransform::toBattleEffect(const msg_battle_effect& msg) {
    EffectState info;
#include "game/battle/effect_fields.inc"
    return info;
}

#include "game/battle/end_fields.inc"

std::vector<battle_item_base> TypeTransform::toBattleItem(const Messages<msg_battle_item>& items,
                                                          const Messages<msg_battle_item_base>& bases) {
    std::vector<battle_item_base> records;
    for (const msg_battle_item& msg : items) records.push_back(ReadItem(msg.item(), msg.birth_pos()));
    // These bare items come with no birth position, so they get 0, and they follow the others in
    // the result.
    for (const msg_battle_item_base& msg : bases) records.push_back(ReadItem(msg, 0));
    return records;
}

}  // namespace game
