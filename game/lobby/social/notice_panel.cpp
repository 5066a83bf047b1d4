#include "game/lobby/social/notice_panel.h"

#include <algorithm>

#include "engine/core/launch_resets.h"
#include "game/data/rules/social.h"
#include "game/data/self.h"
#include "game/flow/state.h"
#include "game/lobby/hall/hall_panel.h"
#include "game/lobby/hall/hall_scene.h"
#include "game/lobby/social/chat_panel.h"
#include "game/lobby/social/friend_panel.h"
#include "game/lobby/social/latest_of_kind.h"
#include "game/net/message.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/team.pb.h"
#include "game/shell/trace_log.h"

namespace game {
namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("NoticePanel", NoticePanel::Instance);

using namespace protocol::game;

constexpr float kTickSeconds = 1;

using rules::kHornLine;
using rules::kWorldLine;

/// Lines kept of each kind, many more than any screen shows: a line may be as long as a whole frame, and a
/// busy or hostile server sends them without end.
constexpr std::ptrdiff_t kKeptLines = 200;

/// Cut to the longest line that a player can send and the server relays: a longer text, which only a broken
/// or hostile server sends, would be laid out whole on every screen that shows it.
smsg_chat Sendable(smsg_chat line) {
    line.set_text(std::string(rules::Shortened(line.text(), rules::kLongestChatLine)));
    return line;
}

/// In UTF-16 units, for the notices and system lines that the servers write themselves: far more than any
/// text that a server means to show, and few enough that a text of megabytes, which one network frame may
/// carry from a broken or hostile server, does not hold the hall at a few frames a second while each of its
/// letters is drawn.
constexpr std::size_t kLongestServerText = 4000;

std::string Shown(const std::string& text) { return std::string(rules::Shortened(text, kLongestServerText)); }

}  // namespace

void NoticePanel::OnInit() {
    Instance = this;
    ticker_.emplace(Child("Anchor_top"));
    invitations_.emplace(*this, Child("Anchor_right"));
    request_box_.emplace(*this, Child("verify_panel"));

    OnReply(opclient_t::SMSG_GONGGAO, &NoticePanel::SMSG_GONGGAO);
    OnReply(opclient_t::SMSG_CHAT, &NoticePanel::SMSG_CHAT);
    OnReply(opclient_t::SMSG_SYS_INFO, &NoticePanel::SMSG_SYS_INFO);
    OnReply(opclient_t::SMSG_SOCIAL_CHAT, &NoticePanel::SMSG_SOCIAL_CHAT);
    OnReply(opclient_t::SMSG_TEAM_INVERT, &NoticePanel::SMSG_TEAM_INVERT);
    OnReply(opclient_t::SMSG_TEAM_JOIN, &NoticePanel::SMSG_TEAM_JOIN);
    AddRepeatTimer("NoticePanel", &NoticePanel::Tick, kTickSeconds, kTickSeconds);
}

void NoticePanel::RemoveInvert(const smsg_team_invert& invitation) {
    invitations_->Remove(invitation.player().guid());
}

void NoticePanel::FollowHall() {
    invitations_->ShowOverHall(HallPanel::Instance && HallPanel::Instance->IsRunning());
}

const chat_msg* NoticePanel::GetMsg(int pos) const {
    return pos >= 1 && pos < std::ssize(chat_msg_) ? &chat_msg_[pos] : nullptr;
}

std::vector<chat_msg> NoticePanel::GetMsgType(std::optional<int> type_id) const {
    std::vector<chat_msg> lines;
    std::ranges::copy_if(chat_msg_, std::back_inserter(lines),
                         [&](const chat_msg& line) { return !type_id || line.type_id == type_id; });
    return lines;
}

void NoticePanel::Keep(chat_msg line) {
    const int type_id = line.type_id;
    AppendKeepingLatest(chat_msg_, std::move(line), kKeptLines,
                        [type_id](const chat_msg& kept) { return kept.type_id == type_id; });
}

void NoticePanel::ClearMsg() {
    ticker_->Clear();
    chat_msg_.clear();
    ClearSocialMsg();
}

void NoticePanel::Tick() {
    invitations_->RefreshInvertList();
    if (GUIRoot::HasGUI("StartPanel") || GUIRoot::HasGUI("LoadPanel")) {
        ticker_->Stop();
    } else {
        ticker_->Tick();
    }
    HallScene::Instance().WeaponShow();
}

// A notice is the servers' own text, which no player's limit binds: it scrolls whole, up to the bound of all
// the servers' texts.
void NoticePanel::SMSG_GONGGAO(const smsg_gonggao& notice) { ticker_->AddNotice(Shown(notice.text())); }

void NoticePanel::SMSG_CHAT(const smsg_chat& pushed) {
    if (pushed.type() != kWorldLine && pushed.type() != kHornLine) return;
    const smsg_chat line = Sendable(pushed);
    Keep({line, chat_msg::kWorld});
    if (HallPanel::Instance) HallPanel::Instance->SMSG_CHAT(line);
    if (ChatPanel::Instance) ChatPanel::Instance->SMSG_CHAT(line);
    if (line.type() == kHornLine) ticker_->AddHorn(line.player_name(), line.name_color(), line.text());
}

void NoticePanel::SMSG_SYS_INFO(const smsg_sys_info& pushed) {
    smsg_sys_info info = pushed;
    info.set_text(Shown(pushed.text()));
    smsg_chat line;
    line.set_text(info.text());
    Keep({line, chat_msg::kSystem});
    if (HallPanel::Instance) HallPanel::Instance->SMSG_SYS_INFO(info);
    if (ChatPanel::Instance) ChatPanel::Instance->SMSG_SYS_INFO(info);
}

void NoticePanel::SMSG_SOCIAL_CHAT(const smsg_chat& pushed) {
    if (!self::player) return;
    smsg_chat line = Sendable(pushed);
    line.set_time(TimerManager::now());
    line.set_type(kWorldLine);
    line.clear_region_id();

    FriendPanel::SMSG_SOCIAL_CHAT(line);
    HallPanel::ShowTip();
    if (line.player_guid() != self::player->guid()) AddSocialMsg(line.player_guid(), line);
}

void NoticePanel::SMSG_TEAM_INVERT(const smsg_team_invert& invitation) {
    D::LogError("玩家邀请");
    if (State::cur_state == GameState::ss_hall) invitations_->Add(invitation);
}

void NoticePanel::SMSG_TEAM_JOIN(const smsg_team_join& reply) {
    FiniInvert();
    Message::add_message({.name = "team_join_msg"});
    GUIRoot::ShowGUI("TeamPanel", {reply.team()});
}

}  // namespace game
