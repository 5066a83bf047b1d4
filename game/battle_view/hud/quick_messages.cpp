/*
 * Runs the list of set phrases and shows the team's phrases as short-lived lines. Picking a phrase
 * sends its id to the battle and closes the list. ShowBattleInsideMsg only queues a line; Update
 * shows the first few of the queue, counts down their time and removes those that have run out. A
 * line further back keeps its full time until it moves up.
 */
#include "game/battle_view/hud/quick_messages.h"

#include <algorithm>

#include "game/battle_view/control/battle.h"
#include "game/data/tables/config.h"

namespace game {
namespace {

constexpr std::size_t kMostShown = 5;
constexpr float kSecondsShown = 2;

constexpr int kFlashes = 2;
constexpr float kFlashSeconds = 0.5f;
constexpr float kFlashScale = 1.5f;
constexpr int kFlashColor = 0xF6DF0D;

}  // namespace

// The label goes when its teammate leaves, which may be in the middle of this.
Routine BattlePanel::ColorChange(Ref<Label> label) {
    // Steps 0 and 2 light the label, 1 and 3 restore it, so it ends plain after four waits of half
    // a second. The label is tested again after each wait.
    for (int step = 0; step < 2 * kFlashes && label; ++step) {
        const bool is_lit = step % 2 == 0;
        label->SetColor(is_lit ? Color::Rgb(kFlashColor) : Color());
        label->object().SetLocalScale(Vec3(is_lit ? kFlashScale : 1));
        co_await WaitForMinus(kFlashSeconds);
    }
}

QuickMessages::QuickMessages(BattlePanel& hud)
    : hud_(hud),
      kjmsg_(hud.Child("topright/kjMsg")),
      JlMsgRoot_(hud.Child("topright/cts")),
      JlMsgItem_(hud.Child("topright/kjs_item")),
      entry_places_(Stride::Of(hud.Child("topright/entry_marks/entry_0"))),
      team_msg_panel_(hud.Child("left/team_msg_panel")),
      team_msg_item_(hud.Child("left/team_msg_item")) {
    hud.AddButtonEvent(kjmsg_, "click");
    Reset();
}

void QuickMessages::ToggleList() {
    JlMsgRoot_->SetActive(!JlMsgRoot_->active());
    if (JlMsgRoot_->active()) InitBattleMsg();
}

void QuickMessages::InitBattleMsg() {
    // The entries are built anew at each opening, so the old ones have to go first or the list
    // would double.
    JlMsgRoot_->DestroyChildren();
    size_t placed = 0;
    for (const t_battle_msg* row : Config::l_battle_msg) {
        Object& entry = JlMsgItem_->Clone(JlMsgRoot_);
        entry.SetLocalPosition(entry_places_.At(placed++));
        entry.Get<Label>().SetText(row->msg);
        Object& button = entry.Child("bx");
        button.SetName(std::to_string(row->id));
        // The handler keeps the id by value, but also `this`, so the buttons must not outlive this
        // object.
        hud_.OnClick(button, [this, id = row->id] { BattleMsgClick(id); });
        entry.SetActive(true);
    }
}

void QuickMessages::BattleMsgClick(int id) {
    Battle::send_battle_inside_msg(id);
    JlMsgRoot_->SetActive(false);
}

void QuickMessages::ShowBattleInsideMsg(const BattleAnimalPlayer& sender, const t_battle_msg& row,
                                        Ref<Label> sender_label) {
    Object& line = team_msg_item_->Clone(team_msg_panel_);
    line.Get<Label>().SetText(fmt::format("[F5DE0CFF]{}[-] : {}", sender.player.name, row.msg));
    // The line is not activated here. Update does that when its turn comes, and takes an inactive
    // line as the sign that the flash has yet to start.
    team_msg_queues_.push_back({kSecondsShown, line, sender_label});
}

void QuickMessages::Update() {
    if (team_msg_queues_.empty()) return;
    int expired = 0;
    for (std::size_t i = 0; i < std::min(kMostShown, team_msg_queues_.size()); ++i) {
        team_msg_info& message = team_msg_queues_[i];
        if (message.tm <= 0) {
            ++expired;
            // Lines start with equal time and are served in order, so an older one never has more
            // left than a newer one. The expired are thus at the front, and a count is enough to
            // remove them.
            continue;
        }
        if (!message.go->active()) {
            message.go->SetActive(true);
            hud_.StartRoutine(BattlePanel::ColorChange(message.lb));
        }
        message.tm -= Time::real_delta();
    }
    // Removal waits until the loop is over, because popping inside it would shift the indexes. The
    // lines behind move up in the next frame.
    for (; expired > 0; --expired, team_msg_queues_.pop_front()) team_msg_queues_.front().go->Destroy();
    team_msg_panel_->Get<Grid>().Reposition();
}

}  // namespace game
