/*
 * Keeps a row of icons in step with the bad states that the local player's buffs impose. The
 * constructor clones one icon for each bad attribute, and Start records a state with the frames it
 * has left. UnNormalStateAnimation then shows, orders and drains the recorded ones. End frames are
 * read anew from the buffs each time, so only the id and the starting total are stored.
 */
#include "game/battle_view/hud/state_icons.h"

#include <algorithm>

#include "game/battle/battle_players.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"

namespace game {
namespace {

/// `t_battle_attr::isBadState`.
enum : int { kAlwaysBad = 1, kBadWhileNegative = 2 };

// A slot change names its attribute in `param1`; for other kinds the type itself is the state's
// id.
int StateOf(const pattr& change) { return change.ptype == bonus_kind::kSlot ? change.param1 : change.ptype; }

bool IsBadNow(const BattleAnimalPlayer& me, int attribute) {
    const t_battle_attr* row = Config::get_t_battle_attr(attribute);
    if (!row) return false;
    return row->isBadState == kAlwaysBad ||
           (row->isBadState == kBadWhileNegative && me.attr_value.at(attribute) < 0);
}

}  // namespace

StateIcons::StateIcons(const Object& hud)
    : row_(hud.Child("Bottom/un_normal_state")), zhimang_(hud.Child("zhimang")) {
    Object& row = *row_;
    for (const auto& [id, state] : Config::t_battle_attrs) {
        if (state.isBadState < kAlwaysBad) continue;
        Object& icon = hud.Child("Bottom/un_normal_state_res").Clone(row);
        icon.SetName(std::to_string(id));
        IconPanel::SetIcon(icon.Get<Sprite>(), state.icon_bg);
        IconPanel::SetIcon(icon.Get<Sprite>("state_bg"), state.icon);
        un_normal_state_pools_[id] = icon;
    }
}

std::optional<int> StateIcons::UpdateSkillBuffer(int buffer_id) {
    const t_battle_attr* state = Config::get_t_battle_attr(buffer_id);
    // None makes Start skip the id, whereas 0 is still recorded and then dropped by the next
    // Drain.
    if (!BattlePlayers::me || !state || state->isBadState < kAlwaysBad) return std::nullopt;

    const BattleAnimalPlayer& me = *BattlePlayers::me;
    const auto imposes = [&](const pattr& change) {
        return StateOf(change) == buffer_id && IsBadNow(me, change.param1);
    };
    int end = 0;
    // `buffs` and `buffs_time` run in parallel. The latest end wins: buffs ending at frames 300
    // and 420 give 420.
    for (std::size_t i = 0; i < me.player.buffs.size(); ++i) {
        const t_battle_buff* buff = Config::get_t_battle_buff(me.player.buffs[i]);
        if (buff && std::ranges::any_of(buff->attr, imposes)) end = std::max(end, me.player.buffs_time.at(i));
    }
    return end;
}

void StateIcons::InitUnNormalState() {
    for (const auto& [id, icon] : un_normal_state_pools_) Start(id);
}

void StateIcons::UnNormalState(int buff_id) {
    const t_battle_buff* buff = Config::get_t_battle_buff(buff_id);
    if (!buff) return;
    for (const pattr& change : buff->attr) Start(StateOf(change));
}

void StateIcons::Start(int id) {
    const std::optional<int> end = UpdateSkillBuffer(id);
    if (!end) return;
    // The lower bound keeps the list sorted by id, and a state that starts again reuses its entry
    // instead of adding a second.
    auto shown = std::ranges::lower_bound(un_normal_states_time, id, {}, &ShownState::id);
    if (shown == un_normal_states_time.end() || shown->id != id)
        shown = un_normal_states_time.insert(shown, {id});
    // This is the full length against which Drain measures the fill, so a restart makes the icon
    // full again.
    shown->total = std::max(*end - BattlePlayers::zhen, 0);
}

void StateIcons::UnNormalStateAnimation() {
    // A state that ends keeps its place in the row until the next frame.
    for (const ShownState& state : un_normal_states_time)
        un_normal_state_pools_.at(state.id)->SetActive(true);
    AdjustUnNormalStatePos();
    // Drain hides the icon in the same call that drops its entry, so the two go together.
    std::erase_if(un_normal_states_time, [this](const ShownState& state) { return !Drain(state); });
}

void StateIcons::AdjustUnNormalStatePos() {
    int index = 0;
    for (const ShownState& state : un_normal_states_time)
        un_normal_state_pools_.at(state.id)->SetSiblingIndex(index++);
    row_->Get<Grid>().Reposition();
}

bool StateIcons::Drain(const ShownState& state) {
    // With no local player the end counts as 0, and the state runs out.
    const int left = UpdateSkillBuffer(state.id).value_or(0) - BattlePlayers::zhen;
    Object& icon = *un_normal_state_pools_.at(state.id);
    // With 30 of 120 frames left the fill is 0.25; a total of 0 would divide by zero.
    icon.Get<Sprite>("state_bg").SetFillAmount(state.total > 0 ? static_cast<float>(left) / state.total : 1);
    icon.SetActive(left > 0);
    return left > 0;
}

void StateIcons::zhimang(const BattleAnimalPlayer& bp, bool flag) {
    if (!BattlePlayers::me || !bp.is_local()) return;
    zhimang_->SetActive(flag);
    if (flag) zhimang_->Get<TweenAlpha>().Play();
}

}  // namespace game
