/*
 * Turns the flat integers and strings of a join operation into a battle_player. ReadJoin takes its
 * integers through a ParameterReader, which walks them once and, when they run out, yields 0 and
 * sets a flag that stays set. The reads in between need no checks: the flag is tested once at the
 * end, and a short operation gives no player at all.
 */
#include "game/battle/join_reader.h"

#include "game/net/proto/battle_op.pb.h"

namespace game {
namespace {

/// Reads an operation's integers in order, and remembers whether they ran out.
class ParameterReader {
public:
    explicit ParameterReader(const protocol::game::msg_battle_op& op) : op_(op) {}

    int Next() {
        if (next_ < op_.param_ints_size()) return op_.param_ints(next_++);
        is_short_ = true;
        return 0;
    }

    /// A count of the groups of `width` values that follow; 0 when they cannot all be there.
    int NextCount(int width) {
        const int count = Next();
        // Dividing what is left, instead of multiplying the count, cannot overflow on a huge
        // count. With 13 values left and a width of 4, counts 0 to 3 pass.
        if (count >= 0 && count <= (op_.param_ints_size() - next_) / width) return count;
        is_short_ = true;
        return 0;
    }

    bool is_short() const { return is_short_; }

private:
    const protocol::game::msg_battle_op& op_;
    int next_ = 0;
    bool is_short_ = false;
};

}  // namespace

std::optional<battle_player> ReadJoin(const protocol::game::msg_battle_op& op) {
    if (op.param_strings().empty()) return {};
    battle_player player;
    player.guid = std::to_string(op.guid());
    player.name = op.param_strings(0);

    ParameterReader ints(op);
    for (int* field :
         {&player.camp, &player.role_id, &player.role_level, &player.sex, &player.avatar, &player.cup,
          &player.toukuang, &player.region_id, &player.re_tid, &player.name_color}) {
        *field = ints.Next();
    }
    for (int bonuses = ints.NextCount(4); bonuses > 0; --bonuses) {
        // The groups are interleaved: one value goes to each list in turn, so the four lists grow
        // together.
        for (auto* list :
             {&player.attr_type, &player.attr_param1, &player.attr_param2, &player.attr_param3}) {
            list->push_back(ints.Next());
        }
    }
    for (int fashions = ints.NextCount(1); fashions > 0; --fashions) player.fashion.push_back(ints.Next());

    if (ints.is_short()) return {};
    return player;
}

}  // namespace game
