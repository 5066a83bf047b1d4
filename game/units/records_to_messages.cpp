/*
 * Writes the world's records into snapshot messages. The .inc files list the fields of each
 * record, and the macros below turn each entry into a setter call or a list copy. Those files are
 * included inside function bodies, so a function that uses them must name its record `info` and
 * its message `msg`.
 */
#include "game/net/proto/battle_state.pb.h"
#include "game/units/guid.h"
#include "game/units/type_transform.h"

namespace game {
namespace {

using namespace protocol::game;

template <typename Values, typename List>
void CopyList(const Values& values, List& list) {
    // Appends without clearing, so the message list must start empty to match the record.
    list.Add(values.begin(), values.end());
}

// Each field of a list goes from `info` to `msg`.
#define RECORD_FIELD(T, member) msg.set_##member(info.member);
// For a field whose name in the message differs from the one in the record.
#define RECORD_FIELD_AS(T, member, wire) msg.set_##wire(info.member);
#define RECORD_LIST(T, member) CopyList(info.member, *msg.mutable_##member());
// Expands to nothing: such a field stays in the record and is not sent.
#define RECORD_KEPT(T, member)
#define RECORD_BASE(member) msg.set_##member(info.member);

void WriteUnit(const battle_unit& info, msg_battle_unit& msg) {
    // Written by hand because the GUID must first go through GuidNumber.
    msg.set_guid(GuidNumber(info.guid));
#include "game/units/unit_fields.inc"
}

void WriteItem(const battle_item_base& info, msg_battle_item_base& msg) {
#include "game/battle/item_fields.inc"
}

}  // namespace

msg_battle_player TypeTransform::toMsgBattlePlayer(const battle_player& info) {
    msg_battle_player msg;
    // The record passes as its battle_unit base, so the shared fields land in the nested unit
    // message and the list below fills the outer one.
    WriteUnit(info, *msg.mutable_unit());
#include "game/units/player_fields.inc"
    return msg;
}

msg_battle_monster TypeTransform::toMsgBattleMonster(const battle_monster& info) {
    msg_battle_monster msg;
    WriteUnit(info, *msg.mutable_unit());
#include "game/units/monster_fields.inc"
    return msg;
}

msg_battle_boss TypeTransform::toMsgBattleBoss(const battle_boss& info) {
    msg_battle_boss msg;
    WriteUnit(info, *msg.mutable_unit());
#include "game/units/boss_fields.inc"
    return msg;
}

msg_battle_effect TypeTransform::toMsgBattleEffect(const EffectState& info) {
    msg_battle_effect msg;
#include "game/battle/effect_fields.inc"
    return msg;
}

#include "game/battle/end_fields.inc"

void TypeTransform::toBattleItem(const std::vector<battle_item_base>& list, Messages<msg_battle_item>& items,
                                 Messages<msg_battle_item_base>& bases) {
    for (const battle_item_base& info : list) {
        if (info.birth_pos == 0) {
            // A base message carries no birth_pos, which toBattleItem relies on to tell the two
            // kinds apart. Positions 3, 0, 5 give two items and one base; how the two kinds were
            // interleaved is lost.
            WriteItem(info, *bases.Add());
            continue;
        }
        msg_battle_item& msg = *items.Add();
        WriteItem(info, *msg.mutable_item());
        msg.set_birth_pos(info.birth_pos);
    }
}

}  // namespace game
