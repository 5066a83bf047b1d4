// The chat with the chosen friend, its emoticons, and the unread counts that outlive the screen.

#include "engine/core/parse_number.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/social/friend_panel.h"
#include "game/lobby/social/notice_panel.h"
#include "game/lobby/widgets/chat_input.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/player_row.h"
#include "game/net/prompts.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/social.pb.h"

namespace game {
namespace {

using namespace protocol::game;

// Yields 0 while no player is loaded, so a line from a real, non-zero guid is then taken for
// someone else's.
uint64_t OwnGuid() { return self::player ? self::player->guid() : 0; }

/// The emoticon buttons: how many to a line, how far apart, and how far in from the card's edges.
constexpr int kExpressPerLine = 6;
// Measured from one button's start to the next one's, not the gap between them, so n buttons span
// one side plus n - 1 pitches.
constexpr float kExpressPitch = 50;
constexpr float kExpressMargin = 9;

}  // namespace

// Adds to one friend's count and holds it at 30. The caller adds the full n to the total itself,
// so the cut-off part is taken from the total here: with 28 counted and n = 5 the count reaches
// 33, 3 comes off the total, the caller adds 5, and both have grown by 2.
void FriendPanel::AddUnreadMsg(uint64_t guid, int n) {
    int& count = unread_list_[guid];
    count += n;
    if (count <= kMostUnread) return;
    self::unread_msg_num -= count - kMostUnread;
    count = kMostUnread;
}

// Looks the guid up with find, since operator[] would insert an entry. The total is lowered before
// the erase because the erase ends the life of the count it reads.
void FriendPanel::DropUnreadMsg(uint64_t guid) {
    const auto count = unread_list_.find(guid);
    if (count == unread_list_.end()) return;
    self::unread_msg_num -= count->second;
    unread_list_.erase(count);
}

// The chosen id alone does not tell that a chat is open, so the panel's visibility is asked as
// well.
uint64_t FriendPanel::OpenChat() {
    return Instance && Instance->Child("chat_panel").active() ? Instance->cur_social_id_ : 0;
}

// Rebuilds the total from the per-friend counts, whatever it held before, and saves it only when a
// player is loaded.
void FriendPanel::CountUnreadNum() {
    int total = 0;
    for (const auto& [guid, count] : unread_list_) total += count;
    self::unread_msg_num = total;
    if (self::player) self::save_unread_total();
}

// Sizes the card to the emoticon table and clones one button per entry. With 14 entries and a side
// of 40, the last line is 13 / 6 = 2, so the card is 40 + 2 * 50 + 18 = 158 high and 40 + 5 * 50 +
// 18 = 308 wide.
void FriendPanel::InitExpressPanel() {
    const int count = static_cast<int>(Config::t_biaoqing.size());
    // An empty table would still give last_line 0, and so a card sized for one line with no
    // buttons.
    if (count == 0) return;
    Object& card = Child("express_panel/bg");
    Object& model = card.Child("express_res");
    const float side = model.Get<Widget>().size().x;
    const int last_line = (count - 1) / kExpressPerLine;
    const float height = side + static_cast<float>(last_line) * kExpressPitch + 2 * kExpressMargin;
    Sprite& back = card.Get<Sprite>();
    back.SetSize(
        {side + static_cast<float>(kExpressPerLine - 1) * kExpressPitch + 2 * kExpressMargin, height});
    card.SetLocalPosition({-back.size() / 2.0f, 0});  // Centred where the strip stands.

    int k = 0;
    for (const auto& [id, row] : Config::t_biaoqing) {
        Object& button = model.Clone(card);
        // The name carries the emoticon's id to SelectExpress, which reads it back from the
        // clicked button.
        button.SetName(std::to_string(id));
        const int column = k % kExpressPerLine, line = k / kExpressPerLine;
        button.SetLocalPosition(
            {side / 2 + kExpressMargin + kExpressPitch * static_cast<float>(column),
             height - side / 2 - kExpressMargin - kExpressPitch * static_cast<float>(line), 0});
        button.Get<Sprite>("icon").SetSprite(row.icon);  // The model's sprite is in the atlas emoticon.
        button.SetActive(true);
        OnClick(button, &FriendPanel::SelectExpress);
        ++k;
    }
}

// Moves the lines that came with the friend list into the notice panel's store and counts them as
// unread. Without a notice panel it leaves the entries untouched, so their lines stay available to
// a later call.
void FriendPanel::InitChatMsg() {
    if (!NoticePanel::Instance) return;
    for (kez::social_t& entry : friend_list_) {
        // For 40 lines on a friend with none counted, this caps the count at 30 and takes 10 off
        // the total; the next step adds 40, a net 30.
        AddUnreadMsg(entry.target_guid(), entry.msgs_size());
        self::unread_msg_num += entry.msgs_size();
        for (int i = 0; i < entry.msgs_size(); ++i) {
            smsg_chat line;
            // The times are a separate list that may be shorter than the texts; a line without one
            // gets 0.
            line.set_time(i < entry.msgtimes_size() ? entry.msgtimes(i) : 0);
            line.set_text(entry.msgs(i));
            line.set_player_name(entry.name());
            line.set_player_guid(entry.target_guid());
            line.set_sex(entry.sex());
            line.set_level(entry.level());
            line.set_avatar(entry.avatar());
            line.set_toukuang(entry.toukuang());
            line.set_name_color(NoticePanel::GetVipNameColor(entry));
            line.set_type(0);
            line.set_region_id(0);
            NoticePanel::Instance->AddSocialMsg(entry.target_guid(), line);
        }
        // Cleared once stored, or another call would store and count the same lines again.
        entry.clear_msgs();
        entry.clear_msgtimes();
        NoticePanel::RankSocialMsg(entry.target_guid());
    }
}

// Opens the chosen friend's chat. Set cur_social_id_ first: the unread count, the save and the
// stored lines are all looked up by it.
void FriendPanel::InitChatPanel() {
    unread_msg = 0;
    SetActive("express_panel", false);
    SetActive("chat_panel/unread_btn", false);
    chat_input_->SetValue("");
    chat_lines_.Clear();

    int& count = unread_list_[cur_social_id_];
    if (count > 0) {
        // Opening the chat reads its lines, so the count goes to zero and the same amount leaves
        // the total before ShowTips runs.
        self::unread_msg_num -= std::exchange(count, 0);
        ShowTips();
    }
    NoticePanel::SaveSocialMsg(cur_social_id_);
    SetActive("chat_panel", true);

    const PrivateChatStore::Lines* lines =
        NoticePanel::Instance ? NoticePanel::Instance->GetSocialMsg(cur_social_id_) : nullptr;
    // The panel is already visible here, so a friend with no stored lines gets an open, empty
    // chat.
    if (!lines) return;
    const size_t first = lines->size() > kShownLines ? lines->size() - kShownLines : 0;
    for (size_t i = first; i < lines->size(); ++i) NewMesssage((*lines)[i]);
    chat_lines_.ShowNewest();
}

void FriendPanel::NewMesssage(const smsg_chat& line) {
    const bool own = line.player_guid() == OwnGuid();
    Object& view = Child("chat_panel/chat_view");
    const Object& model = view.Child(own ? "chat_msg_self_res" : "chat_msg_other_res");
    const ChatList::Made made = chat_lines_.Make(model);
    Object& shown = made.line;
    Label& text = shown.Get<Label>("text");
    // The text goes in before the bubble is sized, because the bubble grows by the label's
    // resulting width and height.
    text.SetText(line.text());
    // A line taken again shows its new speaker in the portrait it holds, which a new one would pile up until
    // the frame's end.
    if (made.again) {
        ShowPortraitAgain(shown.Child("avatar_root"), CardOf(line), "social_res");
    } else {
        ShowPortrait(shown.Child("avatar_root"), CardOf(line), "social_res");
    }
    // From the model's bubble, which a line taken again has grown already.
    shown.Get<Sprite>("bubble").SetSize(model.Get<Sprite>("bubble").size() +
                                        Vec2(text.width(), text.height()));
    chat_lines_.Add(shown, text);
}

// Only sends; the player's own line is drawn when OnSocialChat receives it with the player's guid.
// The input is emptied before the line-break check, so a refused text does not stay in it.
void FriendPanel::SendMessage() {
    const std::string text = chat_input_->value();
    if (text.empty()) return prompts::ShowNoticeKey("FriendPanel_019");
    chat_input_->SetValue("");
    if (text.find('\n') != std::string::npos) return prompts::ShowNoticeKey("FriendPanel_018");
    cmsg_social_chat request;
    request.set_target_guid(cur_social_id_);
    request.set_text(text);
    GameTcp::Send(opclient_t::CMSG_SOCIAL_CHAT, request);
}

void FriendPanel::SelectExpress(Object& button) {
    SetActive("express_panel", false);
    // A button whose name is not a number just closes the emoticon card.
    if (engine::TryParseNumber<int>(button.name())) AppendExpression(*chat_input_, button.name());
}

void FriendPanel::SMSG_SOCIAL_CHAT(const smsg_chat& line) {
    if (!Instance) {
        AddUnreadMsg(line.player_guid(), 1);
        // At the cap the call above has taken 1 off the total, so this step brings it back to
        // where it was: 30 stays 30.
        ++self::unread_msg_num;
        return;
    }
    Instance->OnSocialChat(line);
}

// Sorts a line by sender: one from neither the chosen friend nor the player is only counted, the
// player's own is stored and drawn, and the chosen friend's is drawn if the chat is visible.
void FriendPanel::OnSocialChat(const smsg_chat& line) {
    const uint64_t sender = line.player_guid();
    if (sender != cur_social_id_ && sender != OwnGuid()) {
        AddUnreadMsg(sender, 1);
        ++self::unread_msg_num;
        if (cur_page_ == kFriendPage) {
            // The sender may have no row in the list; the count is kept all the same.
            if (Object* row = RowOf(sender)) {
                row->Child("tip").SetActive(true);
                row->Get<Label>("tip/Label").SetText(std::to_string(GetUnreadNum(sender)));
            }
        }
        return ShowTips();
    }
    const bool chat_shown = Child("chat_panel").active();
    if (sender == OwnGuid()) {
        // The sender's guid is the player's own here, so the line is filed under the chosen friend
        // instead.
        if (NoticePanel::Instance && cur_social_id_ != 0)
            NoticePanel::Instance->AddSocialMsg(cur_social_id_, line);
        if (chat_shown) NewMesssage(line);
        return CheckLatestMsg();
    }
    if (!chat_shown) return;
    // The notice panel stores the friend's line after this.
    NewMesssage(line);
    // A reader scrolled up to older lines is not moved; the button counts what has arrived below.
    // This unread_msg is separate from the per-friend counts.
    if (chat_lines_.ShowsNewest()) return;
    ++unread_msg;
    SetText("chat_panel/unread_btn/Label", Config::Format(ScriptText("FriendPanel_027"), {unread_msg}));
    SetActive("chat_panel/unread_btn", true);
}

void FriendPanel::CheckLatestMsg() {
    chat_lines_.ShowNewest();
    unread_msg = 0;
    SetActive("chat_panel/unread_btn", false);
}

// Dragging down to the newest line clears the button as pressing on to it would; a drag that ends
// higher up leaves the count standing.
void FriendPanel::OnDragFinished(Object& /*view*/) {
    if (!chat_lines_.ShowsNewest()) return;
    unread_msg = 0;
    SetActive("chat_panel/unread_btn", false);
}

}  // namespace game
