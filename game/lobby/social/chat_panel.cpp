#include "game/lobby/social/chat_panel.h"

#include "engine/core/launch_resets.h"
#include "engine/core/parse_number.h"
#include "engine/core/utf8.h"
#include "game/data/rules/progress.h"
#include "game/data/rules/social.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/social/notice_panel.h"
#include "game/lobby/social/zone_panel.h"
#include "game/lobby/widgets/ava_icon_panel.h"
#include "game/lobby/widgets/chat_input.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/player_row.h"
#include "game/net/prompts.h"
#include "game/net/proto/profile.pb.h"
#include "game/net/proto/records/player.pb.h"

namespace game {
namespace {

[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("ChatPanel", ChatPanel::Instance);

using namespace protocol::game;

/// Lines kept in the list, and shown from the history when a tab opens.
constexpr size_t kMostLines = 10;
constexpr float kTickSeconds = 0.1f;
constexpr float kHornSeconds = 5;
/// Broadcasts waiting for the display, at most: some two and a half minutes of it. Past them the oldest
/// waiting goes, so that a busy server's latest still show while they are news.
constexpr std::ptrdiff_t kWaitingHorns = 30;
constexpr const char* kHornDisplay = "main_panel/Anchor_left/msg_panel/horn_panel/horn_res";

using rules::kHornLine;
using rules::kWorldLine;

constexpr const char* kTabSprite = "lt_haoyoudi";

/// Whether the newest lines are in view: the list is scrolled to within 50 of the end of what it holds.
bool NewestInView(const ChatList::Measures& at) { return at.clip_y < at.viewh - at.maxh + 50; }

/// Whether a line that has just arrived goes unread: the list stands scrolled away from it, by more than a
/// third of its spacing past the room left by the newest lines.
bool ArrivesUnread(const ChatList::Measures& at) {
    return at.clip_y >= at.pre_height / 3 + (at.viewh - at.maxh - at.pre_height + 100);
}

/// Where the first line's top lies in the list: the interface's height less the room that the tabs and the
/// input bar take, halved, and a little margin below the window's top.
float FirstLine() { return static_cast<float>(GUIRoot::height - 120) / 2 - 35; }

}  // namespace

void ChatPanel::OnInit() {
    Instance = this;
    SetActive("bg", true);
    GUIRoot::UIEffect(Child("main_panel"), GUIRoot::kFromLeft);
    lines_ = ChatList(Get<ScrollView>("main_panel/Anchor_left/msg_panel/chat_view"), kMostLines,
                      Vec3(0, FirstLine(), 0));
    chat_input_ = Get<TextInput>("main_panel/Anchor_bottom_left/input_panel/chat_input");
    horn_input_ = Get<TextInput>("main_panel/horn_panel/horn_input");
    LimitUtf16(*this, *chat_input_, rules::kLongestChatInput);
    LimitUtf16(*this, *horn_input_, rules::kLongestChatInput);

    const std::string input = "main_panel/Anchor_bottom_left/input_panel/";
    const std::string tabs = "main_panel/Anchor_top_left/top_left_panel/";
    for (const std::string& button :
         {input + "send_btn", input + "horn_btn", input + "express_btn", input + "unread_btn",
          std::string("main_panel/horn_panel/horn_send_btn"),
          std::string("main_panel/horn_panel/horn_close_btn"),
          std::string("main_panel/Anchor_left/msg_panel/close_btn"), tabs + "all_btn", tabs + "channel_btn",
          tabs + "sys_btn"}) {
        OnClick(button, &ChatPanel::Click);
    }
    for (const Ref<Object>& expression : Child("main_panel/Anchor_bottom_left/express_panel/list").children())
        OnClick(*expression, &ChatPanel::SelectExpress);
    OnSubmit(chat_input_->object(), [this] { SendMessage(); });
    AddButtonEvent(Child("main_panel/Anchor_left/msg_panel/chat_view"), "onDragFinished");

    SetActive("main_panel/Anchor_bottom_left/express_panel", false);
    SetActive("main_panel/horn_panel", false);
    SetActive(kHornDisplay, false);
    SetActive(input + "unread_btn", false);
    AddRepeatTimer("ChatPanel", &ChatPanel::HornTick, kTickSeconds, kTickSeconds);

    OnReply(opclient_t::SMSG_CHAT_LABA, &ChatPanel::SMSG_CHAT_LABA);
    OnReply(opclient_t::SMSG_PLAYER_LOOK, &ChatPanel::SMSG_PLAYER_LOOK);
    OnMessage("team_join_msg", &ChatPanel::Close);
    LoadChannel();
    InitLabaNum();
}

void ChatPanel::OnDestroy() {
    horn_msgs_.clear();
    RemoveRepeatTimer("ChatPanel");
    wndClass = kAll;
    if (Instance.get() == this) Instance = nullptr;
}

void ChatPanel::Close() { GUIRoot::HideGUI("ChatPanel", true); }

void ChatPanel::Click(Object& button) {
    const std::string& name = button.name();
    if (name == "send_btn") {
        SendMessage();
    } else if (name == "horn_btn") {
        OpenHornPanel();
    } else if (name == "express_btn") {
        Object& picker = Child("main_panel/Anchor_bottom_left/express_panel");
        picker.SetActive(!picker.active());
    } else if (name == "horn_send_btn") {
        SendHornMessage();
    } else if (name == "horn_close_btn") {
        SetActive("main_panel/horn_panel", false);
        horn_input_->SetValue("");
    } else if (name == "unread_btn") {
        CheckLatestMsg();
    } else if (name == "close_btn") {
        Close();
    } else if (name == "all_btn" || name == "channel_btn" || name == "sys_btn") {
        wndClass = name == "all_btn" ? kAll : name == "channel_btn" ? kChannel : kSystem;
        LoadChannel();
    }
}

void ChatPanel::LoadChannel() {
    ClearInit();
    const std::string tabs = "main_panel/Anchor_top_left/top_left_panel/";
    for (const auto& [button, tab] :
         {std::pair("all_btn", kAll), std::pair("channel_btn", kChannel), std::pair("sys_btn", kSystem)}) {
        Get<Sprite>(tabs + button).SetSprite(tab == wndClass ? "" : kTabSprite);
    }
    const bool can_write = wndClass != kSystem;
    SetActive("main_panel/Anchor_bottom_left/input_panel", can_write);
    if (!can_write) SetActive("main_panel/Anchor_bottom_left/express_panel", false);
    if (!can_write || !NoticePanel::Instance) return;

    const std::vector<chat_msg> history = wndClass == kAll
                                              ? NoticePanel::Instance->GetMsg()
                                              : NoticePanel::Instance->GetMsgType(chat_msg::kWorld);
    const size_t first = history.size() > kMostLines ? history.size() - kMostLines : 0;
    for (size_t i = first; i < history.size(); ++i) {
        if (history[i].type_id == chat_msg::kWorld) NewMesssage(history[i].data);
    }
}

void ChatPanel::ClearInit() {
    lines_.Clear();
    unread_msg = 0;
    SetActive("main_panel/Anchor_bottom_left/input_panel/unread_btn", false);
}

bool ChatPanel::NewMesssage(const smsg_chat& line) {
    Object& view = Child("main_panel/Anchor_left/msg_panel/chat_view");
    const Object& model = view.Child("chat_msg_res");
    const ChatList::Made made = lines_.Make(model);
    Object& shown = made.line;
    const PlayerCard card = CardOf(line);
    // A line taken again shows its new speaker in the portrait it holds, which a new one would pile up until
    // the frame's end.
    if (made.again) {
        ShowPortraitAgain(shown.Child("avatar_root"), card, "social_res",
                          Bind<Object&>(&ChatPanel::OpenZone));
    } else {
        ShowPortrait(shown.Child("avatar_root"), card, "social_res", Bind<Object&>(&ChatPanel::OpenZone));
    }
    shown.Get<Label>("lv/Label").SetText(std::to_string(card.level));
    Label& name = shown.Get<Label>("name");
    name.SetText(card.name);
    // A shade that the colour leaves as it is, from the model rather than from a line taken again.
    name.gradient.bottom = model.Get<Label>("name").gradient.bottom;
    IconPanel::InitVipLabel(name, card.name_color);
    const t_region* region = Config::get_t_foregion(line.region_id());
    shown.Get<Sprite>("region").SetSprite(region ? region->icon : "");
    shown.Child("tip").SetActive(line.type() == kHornLine);
    Label& text = shown.Get<Label>("text");
    text.SetText(line.text());
    return Place(shown, text);
}

bool ChatPanel::NewSysMessage(const smsg_sys_info& info) {
    Object& view = Child("main_panel/Anchor_left/msg_panel/chat_view");
    Object& shown = lines_.Make(view.Child("sys_msg_res")).line;
    Label& label = shown.Get<Label>();
    label.SetText(info.text());
    return Place(shown, label);
}

bool ChatPanel::Place(Object& line, const Widget& text) {
    const ChatList::Measures before = lines_.Measure();
    lines_.Place(line, text);
    const ChatList::Measures at = lines_.Measure();
    // Follow the line down when it reaches past the window's end and the line before it was in view. That
    // line was in view when the list stood within the new line's plate of its end; the end is measured by the
    // newest line's plate, where the first line's would stop the list following for good after a first line
    // taller than the next two.
    const float end = before.maxh - before.first_height + before.box;
    const bool newest_was_in_view = before.clip_y + end <= at.viewh + at.box;
    if (newest_was_in_view && before.clip_y + at.maxh > at.viewh)
        lines_.ScrollToClip(at.viewh - at.maxh - at.box + at.first_height - 20);
    // The oldest line goes against where the list stands now: measured from where it stood before the new
    // line came, the window would be pulled back above the line it has just followed.
    lines_.Trim();
    return !newest_was_in_view;
}

void ChatPanel::CountUnread(bool away) {
    // A list that stood at the newest lines shows the new one, though the rule alone would count it once the
    // first line since the list was cleared stood tall.
    if (!away || !ArrivesUnread(lines_.Measure())) return;
    ++unread_msg;
    const std::string button = "main_panel/Anchor_bottom_left/input_panel/unread_btn";
    SetText(button + "/Label", Config::Format(ScriptText("ChatPanel_005"), {unread_msg}));
    SetActive(button, true);
}

void ChatPanel::SMSG_CHAT(const smsg_chat& line) {
    if (wndClass == kSystem || (line.type() != kWorldLine && line.type() != kHornLine)) return;
    const bool away = NewMesssage(line);
    if (line.player_guid() == (self::player ? self::player->guid() : 0)) {
        CheckLatestMsg();
    } else {
        CountUnread(away);
    }
    if (line.type() == kHornLine) QueueHorn(line);
}

void ChatPanel::QueueHorn(const smsg_chat& line) {
    // The one on display stays for its five seconds.
    const std::ptrdiff_t shown = Child(kHornDisplay).active() ? 1 : 0;
    if (std::ssize(horn_msgs_) >= shown + kWaitingHorns) horn_msgs_.erase(horn_msgs_.begin() + shown);
    horn_msgs_.push_back(line);
}

void ChatPanel::SMSG_SYS_INFO(const smsg_sys_info& info) {
    if (wndClass == kChannel) return;
    CountUnread(NewSysMessage(info));
}

void ChatPanel::CheckLatestMsg() {
    lines_.StopSpring();
    const ChatList::Measures at = lines_.Measure();
    if (at.viewh < at.clip_y + at.maxh)
        lines_.ScrollToClip(at.viewh - at.maxh - at.pre_height + at.first_height - 17);
    SetActive("main_panel/Anchor_bottom_left/input_panel/unread_btn", false);
}

void ChatPanel::OnDragFinished(Object& /*view*/) {
    if (!NewestInView(lines_.Measure())) return;
    unread_msg = 0;
    SetActive("main_panel/Anchor_bottom_left/input_panel/unread_btn", false);
}

void ChatPanel::HornTick() {
    Object& display = Child(kHornDisplay);
    if (display.active()) {
        horn_time_ += kTickSeconds;
        if (horn_time_ + kTickSeconds / 2 < kHornSeconds) return;
        horn_msgs_.pop_front();
        horn_time_ = 0;
        return display.SetActive(false);
    }
    if (!horn_msgs_.empty()) ShowHorn(horn_msgs_.front());
}

void ChatPanel::ShowHorn(const smsg_chat& line) {
    Object& display = Child(kHornDisplay);
    Label& name = display.Get<Label>("name");
    name.SetText(line.player_name());
    IconPanel::InitVipLabel(name, line.name_color());
    const t_region* region = Config::get_t_foregion(line.region_id());
    display.Get<Sprite>("region").SetSprite(region ? region->icon : "");
    display.Get<Label>("text").SetText(line.text());
    AvaIconPanel::Instance->ModifyAvatar(display.Child("avatar_inf"), line.avatar(), "", line.toukuang(),
                                         line.sex());
    display.SetActive(true);
}

void ChatPanel::SendMessage() {
    const std::string text = chat_input_->value();
    if (text.empty()) return prompts::ShowNoticeKey("ChatPanel_002");
    chat_input_->SetValue("");
    if (text.find('\n') != std::string::npos) return prompts::ShowNoticeKey("ChatPanel_001");
    cmsg_chat request;
    request.set_type(kWorldLine);
    request.set_text(text);
    GameTcp::Send(opclient_t::CMSG_CHAT_CHANNEL, request);
}

void ChatPanel::OpenHornPanel() {
    horn_input_->SetValue("");
    SetTextKey(horn_input_->label().object(), "ChatPanel_006");
    SetActive("main_panel/horn_panel", true);
}

void ChatPanel::SendHornMessage() {
    const std::string text = horn_input_->value();
    if (text.empty()) return prompts::ShowNoticeKey("ChatPanel_002");
    if (self::get_item_num(rules::kHornItem) < 1) {
        prompts::ShowNoticeKey("ChatPanel_004");
        const tdic_shop* row = Config::get_shop_by_item(rules::kHornItem);
        return GUIRoot::ShowGUI("BuyPanel",
                                {row ? row->id : 0, std::vector<std::string>{"ChatPanel", "HallPanel"},
                                 Param(this, [this] { InitLabaNum(); })});
    }
    if (text.find('\n') != std::string::npos) return prompts::ShowNoticeKey("ChatPanel_001");
    if (engine::Utf16Length(text) > rules::kLongestChatLine) return prompts::ShowNoticeKey("ChatPanel_003");
    cmsg_chat request;
    request.set_type(kHornLine);
    request.set_text(text);
    GameTcp::Send(opclient_t::CMSG_CHAT_CHANNEL, request);
    horn_input_->SetValue("");
    SetActive("main_panel/horn_panel", false);
}

void ChatPanel::SMSG_CHAT_LABA() {
    if (self::get_item_num(rules::kHornItem) <= 0) return;
    self::delete_item_num(rules::kHornItem, 1);
    self::add_all_type_num(rules::kProgressHorn, 1);
    InitLabaNum();
}

void ChatPanel::InitLabaNum() {
    const std::string count = std::to_string(self::get_item_num(rules::kHornItem));
    SetText("main_panel/Anchor_bottom_left/input_panel/horn_btn/Label", count);
    SetText("main_panel/horn_panel/horn_num/Label", count);
}

void ChatPanel::SelectExpress(Object& button) {
    SetActive("main_panel/Anchor_bottom_left/express_panel", false);
    if (engine::TryParseNumber<int>(button.name())) AppendExpression(*chat_input_, button.name());
}

void ChatPanel::OpenZone(Object& avatar) {
    if (avatar.name() == self::guid) {
        Close();
        GUIRoot::HideGUI("HallPanel", true);
        return GUIRoot::ShowGUI("ZonePanel", {self::player, self::battle_results});
    }
    cmsg_player_look request;
    request.set_target_guid(GuidOf(avatar));
    GameTcp::Send(opclient_t::CMSG_PLAYER_LOOK, request, {opclient_t::SMSG_PLAYER_LOOK});
}

void ChatPanel::SMSG_PLAYER_LOOK(const smsg_player_look& reply) {
    GUIRoot::ShowGUI("ZonePanel", ZonePanel::LookedUp(reply));
    Close();
    GUIRoot::HideGUI("HallPanel", true);
}

}  // namespace game
