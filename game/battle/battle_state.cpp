#include "game/battle/battle_state.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/net/proto/battle_state.pb.h"
#include "game/net/proto/codec.h"
#include "game/units/type_transform.h"

namespace game {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

int SumOfFields(const Message& message);

/// What one value adds to the checksum; `index` picks it from a list, and is unused otherwise.
int Term(const Message& message, const FieldDescriptor* field, int index) {
    const auto& values = *message.GetReflection();
    const bool listed = field->is_repeated();
    switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            return listed ? values.GetRepeatedInt32(message, field, index) : values.GetInt32(message, field);
        case FieldDescriptor::CPPTYPE_BOOL:
            return values.GetBool(message, field);
        case FieldDescriptor::CPPTYPE_UINT64:  // A guid counts as its text.
            return BattleOperation::string2int(std::to_string(values.GetUInt64(message, field)));
        case FieldDescriptor::CPPTYPE_STRING:
            return BattleOperation::string2int(listed ? values.GetRepeatedString(message, field, index)
                                                      : values.GetString(message, field));
        case FieldDescriptor::CPPTYPE_MESSAGE:
            return SumOfFields(listed ? values.GetRepeatedMessage(message, field, index)
                                      : values.GetMessage(message, field));
        default:
            throw std::logic_error("the checksum has no rule for " + field->full_name());
    }
}

int SumOfFields(const Message& message) {
    std::vector<const FieldDescriptor*> fields;
    message.GetReflection()->ListFields(message, &fields);
    int sum = 0;
    for (const FieldDescriptor* field : fields) {
        const int count = field->is_repeated() ? message.GetReflection()->FieldSize(message, field) : 1;
        for (int index = 0; index < count; ++index) sum += Term(message, field, index);
    }
    return sum;
}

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
    protocol::game::msg_battle_state state = TakeSnapshot();
    state.clear_zhen();
    state.clear_tid();
    state.clear_init_item();
    for (auto& player : *state.mutable_players()) player.clear_region_id();
    const int sum = SumOfFields(state);
    return sum == 0 ? 1 : sum;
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
