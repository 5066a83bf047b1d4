#include "game/battle/battle_state.h"

#include <openssl/evp.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/net/proto/battle_state.pb.h"
#include "game/net/proto/codec.h"
#include "game/units/guid.h"
#include "game/units/type_transform.h"

namespace game {
namespace {

/// A guid counts as its text.
std::uint32_t SumOfDigits(std::uint64_t value) {
    std::uint32_t sum = 0;
    do {
        sum += '0' + value % 10;
        value /= 10;
    } while (value != 0);
    return sum;
}

// What a field of a record adds to the checksum, as its message carries it: an int32 or a bool by its value,
// a text by its bytes, a list by its items. A member of any other type has no rule and does not compile.
template <typename T>
std::uint32_t Part(const T&) = delete;
std::uint32_t Part(int value) { return static_cast<std::uint32_t>(value); }
std::uint32_t Part(bool value) { return value ? 1 : 0; }
std::uint32_t Part(const std::string& text) {
    return static_cast<std::uint32_t>(BattleOperation::string2int(text));
}
template <typename T>
std::uint32_t Part(const std::vector<T>& list) {
    std::uint32_t sum = 0;
    for (const T& value : list) sum += Part(value);
    return sum;
}

// The sums read the records by the same field lists as the converters of the snapshot's messages, and so
// count what a snapshot would carry without building one.
#define RECORD_FIELD(T, member) sum += Part(info.member);
#define RECORD_FIELD_AS(T, member, wire) sum += Part(info.member);
#define RECORD_LIST(T, member) sum += Part(info.member);
#define RECORD_KEPT(T, member)
#define RECORD_BASE(member) sum += Part(info.member);

std::uint32_t SumOfUnit(const battle_unit& info) {
    std::uint32_t sum = SumOfDigits(GuidNumber(info.guid));
#include "game/units/unit_fields.inc"
    return sum;
}

/// Less `region_id`, which differs between peers.
std::uint32_t SumOfPlayer(const battle_player& info) {
    std::uint32_t sum = SumOfUnit(info) - Part(info.region_id);
#include "game/units/player_fields.inc"
    return sum;
}

std::uint32_t SumOfMonster(const battle_monster& info) {
    std::uint32_t sum = SumOfUnit(info);
#include "game/units/monster_fields.inc"
    return sum;
}

std::uint32_t SumOfBoss(const battle_boss& info) {
    std::uint32_t sum = SumOfUnit(info);
#include "game/units/boss_fields.inc"
    return sum;
}

std::uint32_t SumOfEffect(const EffectState& info) {
    std::uint32_t sum = 0;
#include "game/battle/effect_fields.inc"
    return sum;
}

/// An item with a spawn point travels in a wrapper that adds the point's tag.
std::uint32_t SumOfItem(const battle_item_base& info) {
    std::uint32_t sum = Part(info.birth_pos);
#include "game/battle/item_fields.inc"
    return sum;
}

#include "game/battle/end_fields.inc"

}  // namespace

protocol::game::msg_battle_state TakeSnapshot() {
    protocol::game::msg_battle_state state;
    state.set_zhen(BattlePlayers::zhen);
    state.set_tid(BattlePlayers::tid);
    state.set_init_item(BattlePlayers::init_item);
    if (BattlePlayers::Boss) *state.add_boss() = TypeTransform::toMsgBattleBoss(BattlePlayers::Boss->player);
    for (const auto& unit : BattlePlayers::penguin_list) {
        *state.add_monsters() = TypeTransform::toMsgBattleMonster(unit->player);
    }
    for (const auto& unit : BattlePlayers::players_list) {
        *state.add_players() = TypeTransform::toMsgBattlePlayer(unit->player);
    }
    for (const auto& [tid, be] : BattlePlayers::effects) {
        *state.add_effects() = TypeTransform::toMsgBattleEffect(be.effect);
    }
    std::vector<battle_item_base> items;
    for (const auto& [tid, holder] : BattlePlayers::items) items.push_back(holder->item);
    TypeTransform::toBattleItem(items, *state.mutable_items(), *state.mutable_bases());
    return state;
}

void RestoreSnapshot(const protocol::game::msg_battle_state& state) {
    for (const auto& msg : state.players()) {
        if (auto record = TypeTransform::toBattlePlayer(msg))
            BattlePlayers::addplayer(std::move(*record), false);
    }
    for (const auto& msg : state.monsters()) {
        if (auto record = TypeTransform::toBattleMonster(msg))
            BattlePlayers::addmonster(std::move(*record), false);
    }
    for (const auto& msg : state.boss()) {
        if (auto record = TypeTransform::toBattleBoss(msg)) BattlePlayers::addboss(std::move(*record), false);
    }
    for (const auto& msg : state.effects()) BattlePlayers::add_effect2(TypeTransform::toBattleEffect(msg));
    for (const battle_item_base& item : TypeTransform::toBattleItem(state.items(), state.bases()))
        BattlePlayers::add_item2(item);
    BattlePlayers::change_player_list();
    BattlePlayers::change_effect_list();
}

int StateChecksum() {
    std::uint32_t sum = 0;
    if (BattlePlayers::Boss) sum += SumOfBoss(BattlePlayers::Boss->player);
    for (const auto& unit : BattlePlayers::penguin_list) sum += SumOfMonster(unit->player);
    for (const auto& unit : BattlePlayers::players_list) sum += SumOfPlayer(unit->player);
    for (const auto& [tid, be] : BattlePlayers::effects) sum += SumOfEffect(be.effect);
    for (const auto& [tid, holder] : BattlePlayers::items) sum += SumOfItem(holder->item);
    return sum == 0 ? 1 : static_cast<int>(sum);
}

std::array<std::uint8_t, 16> StateDigest() {
    const std::string bytes = Encode(TakeSnapshot());
    std::array<std::uint8_t, 16> digest{};
    if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_md5(), nullptr)) {
        throw std::runtime_error("MD5 is not available");
    }
    return digest;
}

}  // namespace game
