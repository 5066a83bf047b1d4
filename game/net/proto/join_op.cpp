#include "game/net/proto/join_op.h"

#include "game/net/proto/battle_card.pb.h"
#include "game/net/proto/battle_msg.h"
#include "game/net/proto/battle_op.pb.h"

namespace game {

protocol::game::msg_battle_op MakeJoinOp(const protocol::game::msg_battle_player_info& card,
                                         std::int32_t re_tid) {
    protocol::game::msg_battle_op op;
    op.set_opcode(static_cast<std::int32_t>(e_battle_msg::MSG_BATTLE_IN));
    op.set_guid(card.guid());
    op.add_param_strings(card.name());
    const auto append = [&op](std::initializer_list<std::int32_t> values) {
        op.mutable_param_ints()->Add(values.begin(), values.end());
    };
    append({card.camp(), card.role_id(), card.role_level(), card.sex(), card.avatar(), card.cup(),
            card.toukuang(), card.region_id(), re_tid, card.name_color()});
    append({card.attr_type_size()});
    for (int i = 0; i < card.attr_type_size(); ++i) {
        append({card.attr_type(i), card.attr_param1(i), card.attr_param2(i), card.attr_param3(i)});
    }
    append({card.fashion_size()});
    op.mutable_param_ints()->MergeFrom(card.fashion());
    return op;
}

}  // namespace game
