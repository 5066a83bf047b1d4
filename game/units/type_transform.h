#pragma once

#include <optional>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>

#include "game/battle/battle_effect.h"
#include "game/battle/battle_item.h"
#include "game/net/proto/fwd.h"
#include "game/units/unit_records.h"

namespace game {

/// Converts the world's records to and from the messages of a snapshot.
class TypeTransform {
public:
    static protocol::game::msg_battle_player toMsgBattlePlayer(const battle_player& info);
    static protocol::game::msg_battle_monster toMsgBattleMonster(const battle_monster& info);
    static protocol::game::msg_battle_boss toMsgBattleBoss(const battle_boss& info);
    static protocol::game::msg_battle_effect toMsgBattleEffect(const EffectState& info);
    template <typename T>
    using Messages = google::protobuf::RepeatedPtrField<T>;

    /// Splits the list, keeping its order: a record with a `birth_pos` goes to `items`, any other to `bases`.
    static void toBattleItem(const std::vector<battle_item_base>& list,
                             Messages<protocol::game::msg_battle_item>& items,
                             Messages<protocol::game::msg_battle_item_base>& bases);

    // None, with the reason logged, for a unit whose lists do not pair up or whose table row is missing.
    static std::optional<battle_player> toBattlePlayer(const protocol::game::msg_battle_player& msg);
    static std::optional<battle_monster> toBattleMonster(const protocol::game::msg_battle_monster& msg);
    static std::optional<battle_boss> toBattleBoss(const protocol::game::msg_battle_boss& msg);
    static EffectState toBattleEffect(const protocol::game::msg_battle_effect& msg);
    /// The `items`, then the `bases`.
    static std::vector<battle_item_base> toBattleItem(
        const Messages<protocol::game::msg_battle_item>& items,
        const Messages<protocol::game::msg_battle_item_base>& bases);
};

}  // namespace game
