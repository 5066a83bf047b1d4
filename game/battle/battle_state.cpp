#include "game/battle/battle_state.h"

#include <openssl/evp.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/battle/battle_operation.h"
#include "game/battle/battle_players.h"
#include "game/net/proto/battle_state.pb.h"
#include "game/net/proto/codec.h"
#include "game/units/type_transform.h"

namespace game {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

/// Reads a message as the wire carries it: cheaper by far than asking reflection for every value, and the
/// wire holds exactly the fields that are set, as reflection lists them.
class WireReader {
public:
    explicit WireReader(std::string_view bytes) : rest_(bytes) {}

    bool done() const { return rest_.empty(); }
    std::uint64_t Varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const auto byte = static_cast<std::uint8_t>(Take(1).front());
            value |= std::uint64_t{byte & 0x7FU} << shift;
            if ((byte & 0x80U) == 0) return value;
        }
        throw std::logic_error("the snapshot holds an overlong number");
    }
    std::string_view Delimited() { return Take(Varint()); }
    void Skip(int wire_type) {
        switch (wire_type) {
            case kVarint:
                Varint();
                return;
            case kFixed64:
                Take(8);
                return;
            case kDelimited:
                Delimited();
                return;
            case kFixed32:
                Take(4);
                return;
            default:
                throw std::logic_error("the snapshot holds a group");
        }
    }

    static constexpr int kVarint = 0;
    static constexpr int kFixed64 = 1;
    static constexpr int kDelimited = 2;
    static constexpr int kFixed32 = 5;

private:
    std::string_view Take(std::uint64_t count) {
        if (count > rest_.size()) throw std::logic_error("the snapshot ends inside a field");
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }

    std::string_view rest_;
};

/// A guid counts as its text.
std::uint32_t SumOfDigits(std::uint64_t value) {
    std::uint32_t sum = 0;
    do {
        sum += '0' + value % 10;
        value /= 10;
    } while (value != 0);
    return sum;
}

std::uint32_t SumOfBytes(std::string_view text) {
    return static_cast<std::uint32_t>(BattleOperation::string2int(text));
}

/// A message type's fields at the positions of their numbers, each with the kind of value that it holds.
struct FieldEntry {
    const FieldDescriptor* field = nullptr;
    FieldDescriptor::CppType type{};
    const std::vector<FieldEntry>* message = nullptr;  ///< The fields of a message field's type.
};
using FieldTable = std::vector<FieldEntry>;
using FieldTables = std::unordered_map<const Descriptor*, FieldTable>;

const FieldTable& TableOf(const Descriptor& type, FieldTables& tables) {
    const auto [entry, is_new] = tables.try_emplace(&type);
    FieldTable& table = entry->second;
    if (!is_new) return table;
    for (int i = 0; i < type.field_count(); ++i) {
        const FieldDescriptor* field = type.field(i);
        const FieldTable* message =
            field->message_type() ? &TableOf(*field->message_type(), tables) : nullptr;
        if (field->number() >= std::ssize(table)) table.resize(field->number() + 1);
        table[field->number()] = {field, field->cpp_type(), message};
    }
    return table;
}

/// The fields of the snapshot and of every message in it, looked up once: descriptors last as long as the
/// program.
const FieldTable& SnapshotFields() {
    static const FieldTables tables = [] {
        FieldTables built;
        TableOf(*protocol::game::msg_battle_state::descriptor(), built);
        return built;
    }();
    return tables.at(protocol::game::msg_battle_state::descriptor());
}

/// The wrapping sum of the values of `bytes`, a message with the fields of `table` as written on the wire.
std::uint32_t SumOfFields(std::string_view bytes, const FieldTable& table) {
    WireReader wire(bytes);
    std::uint32_t sum = 0;
    while (!wire.done()) {
        const std::uint64_t tag = wire.Varint();
        const int wire_type = static_cast<int>(tag & 7U);
        const std::uint64_t number = tag >> 3;
        if (number >= table.size() || !table[number].field) {
            wire.Skip(wire_type);
            continue;
        }
        const FieldEntry& field = table[number];
        switch (field.type) {
            case FieldDescriptor::CPPTYPE_INT32:
            case FieldDescriptor::CPPTYPE_BOOL:
                // An int32 is written as its 64-bit sign extension, whose low half it is; a list may be
                // packed.
                if (wire_type != WireReader::kDelimited) {
                    sum += static_cast<std::uint32_t>(wire.Varint());
                } else {
                    for (WireReader list(wire.Delimited()); !list.done();)
                        sum += static_cast<std::uint32_t>(list.Varint());
                }
                break;
            case FieldDescriptor::CPPTYPE_UINT64:
                sum += SumOfDigits(wire.Varint());
                break;
            case FieldDescriptor::CPPTYPE_STRING:
                sum += SumOfBytes(wire.Delimited());
                break;
            case FieldDescriptor::CPPTYPE_MESSAGE:
                sum += SumOfFields(wire.Delimited(), *field.message);
                break;
            default:
                throw std::logic_error("the checksum has no rule for " + field.field->full_name());
        }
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
    std::string bytes;
    // Its own presence bits, which the checksum follows, rather than the wire's rules of values.
    if (!state.SerializePartialToString(&bytes)) throw std::logic_error("the snapshot cannot be written");
    const auto sum = static_cast<int>(SumOfFields(bytes, SnapshotFields()));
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
