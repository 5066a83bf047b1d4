/*
 * Runs the friends screen: the friend and blocked lists, with panels for search, suggestions,
 * applications, gifts and chat. Clicks send requests, replies update the entry vectors, and
 * SelectPage redraws the rows from them, choosing again the player held in cur_social_id_. Static
 * entry points such as SMSG_SOCIAL_ADD pass their message to Instance when the panel exists and
 * otherwise drop it, while AddBlack updates the lists in self in both cases. Those lists in self,
 * not the vectors here, decide whether a player counts as a friend or as blocked.
 */
#include "game/lobby/social/friend_panel.h"

#include <algorithm>
#include <utility>

#include "engine/core/launch_resets.h"
#include "game/data/rules/social.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/hall/hall_panel.h"
#include "game/lobby/social/social.h"
#include "game/lobby/social/zone_panel.h"
#include "game/lobby/widgets/back_panel.h"
#include "game/lobby/widgets/chat_input.h"
#include "game/lobby/widgets/player_row.h"
#include "game/net/prompts.h"
#include "game/net/proto/chat.pb.h"
#include "game/net/proto/profile.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/social.pb.h"

namespace game {

const bool FriendPanel::kReset = engine::LaunchResets::Keep("FriendPanel", Instance, unread_list_);

namespace {

using namespace protocol::game;

/// A presence that the state text names before being online.
constexpr int kSecondState = 8;
// The `stype` of entries whose rows show no gift button.
constexpr int kBlackStype = 3;

constexpr const char* kChosenRow = "nxxt_002";
constexpr const char* kPlainRow = "nxxt_004";
// Colour tags are put in front of a tab's text, so a tab changes colour by having its whole label
// set again.
constexpr const char* kTabColour = "[7E90A4]";
constexpr const char* kChosenTabColour = "[E8FCFF]";

/// The first entry for that player, or null.
kez::social_t* GetSocialGuid(std::vector<kez::social_t>& list, uint64_t guid) {
    // The pointer leads into the vector: it goes stale once entries are added or removed, and
    // names another player once they are reordered.
    const auto entry = std::ranges::find(list, guid, &kez::social_t::target_guid);
    return entry == list.end() ? nullptr : &*entry;
}

/// The `kind` of InitSearchList that shows the server's suggestions.
constexpr int kSuggestions = 2;

// Drops all entries for that player, and tells whether there was at least one.
bool RemoveEntry(std::vector<kez::social_t>& list, uint64_t guid) {
    return std::erase_if(list, [guid](const kez::social_t& entry) { return entry.target_guid() == guid; }) >
           0;
}

// Compares the record's own guid, where RemoveEntry and GetSocialGuid compare the player's. The
// same player under another record is not found.
bool HasRecord(const std::vector<kez::social_t>& list, uint64_t record_guid) {
    return std::ranges::find(list, record_guid, &kez::social_t::guid) != list.end();
}

bool IsOnline(const kez::social_t& entry) { return (entry.sflag() & rules::kOnlineFlag) != 0; }

/// A player recommended as a team-mate, as a relation of the friend list.
kez::social_t AsRelation(const Social& recommended) {
    kez::social_t relation;
    relation.set_guid(recommended.guid);
    relation.set_player_guid(recommended.player_guid);
    relation.set_target_guid(recommended.target_guid);
    relation.set_name(recommended.name);
    relation.set_cup(recommended.cup);
    relation.set_avatar(recommended.avatar);
    relation.set_toukuang(recommended.toukuang);
    relation.set_level(recommended.level);
    relation.set_sex(recommended.sex);
    relation.set_stype(recommended.stype);
    relation.set_gold(recommended.gold);
    // The relation keeps this as text and the recommendation as a number: 7 becomes "7".
    relation.set_verify(std::to_string(recommended.verify));
    return relation;
}

}  // namespace

void FriendPanel::OnInit() {
    Instance = this;
    // Loads FriendPanel_001 to FriendPanel_003 at indexes 0 to 2, the order in which FillSocialRow
    // picks a state.
    for (int i = 0; i < 3; ++i) state_font_.at(i) = ScriptText(fmt::format("FriendPanel_00{}", i + 1));
    GUIRoot::UIEffect(object(), GUIRoot::kFromAbove);
    GUIRoot::ShowGUI("BackPanel", {static_cast<int>(BackPanel::kCupOnly)});

    social_rows_ = RowList(Child("social_view"), Child("social_view/social_res"));
    search_rows_ = RowList(Child("search_panel/search_view"), Child("search_panel/search_view/search_res"));
    // Suggestions borrow the row model of the search list, but start at a position of their own.
    tuijian_rows_ = RowList(Child("tuijian_panel/tuijian_view"), Child("search_panel/search_view/search_res"),
                            Child("tuijian_panel/first_row").local_position());
    apply_rows_ = RowList(Child("apply_panel/apply_view"), Child("apply_panel/apply_view/apply_res"));
    gift_rows_ = RowList(Child("gift_panel/gift_view"), Child("gift_panel/gift_view/gift_res"));
    search_input_ = Get<TextInput>("search_panel/search_input");
    chat_input_ = Get<TextInput>("chat_panel/chat_input");
    LimitUtf16(*this, *chat_input_, rules::kLongestChatInput);
    LimitUtf16(*this, *search_input_, rules::kLongestSearch);
    chat_lines_ = ChatList(Get<ScrollView>("chat_panel/chat_view"), kShownLines);
    for (const char* button :
         {"left_panel/friend_btn",    "left_panel/black_btn",      "friend_panel/search_btn",
          "friend_panel/apply_btn",   "friend_panel/tuijian_btn",  "friend_panel/gift_btn",
          "friend_panel/friend_del",  "black_panel/black_del",     "black_panel/clear_btn",
          "tuijian_panel/change_btn", "search_panel/search_begin", "gift_panel/get_gift_btn",
          "apply_panel/apply_flag",   "search_panel/close_btn",    "apply_panel/close_btn",
          "tuijian_panel/close_btn",  "gift_panel/close_btn",      "chat_panel/send_btn",
          "chat_panel/express_btn",   "chat_panel/unread_btn"}) {
        // Click tells buttons apart by the last part of the path, so the "close_btn" of each of
        // the four panels leads to the same branch.
        OnClick(button, &FriendPanel::Click);
    }
    AddButtonEvent(Child("chat_panel/chat_view"), "onDragFinished");
    OnSubmit("chat_panel/chat_input", [this] { SendMessage(); });

    OnMessage(BackPanel::kBackMessage, &FriendPanel::Back);
    // The recharge message is taken and does nothing while this panel is open.
    OnMessage(BackPanel::kRechargeMessage, [] {});
    OnMessage("team_join_msg", &FriendPanel::TeamJoin);
    OnReply(opclient_t::SMSG_SOCAIL_LOOK, &FriendPanel::SMSG_SOCAIL_LOOK);
    OnReply(opclient_t::SMSG_PLAYER_LOOK, &FriendPanel::SMSG_PLAYER_LOOK);
    OnReply(opclient_t::SMSG_SOCIAL_GIFT, &FriendPanel::SMSG_SOCIAL_GIFT);
    OnReply(opclient_t::SMSG_SOCIAL_GIFT_GET, &FriendPanel::SMSG_SOCIAL_GIFT_GET);
    // The handler reads no value from the reply: each one flips the local setting, so it has to
    // start out equal to the server's.
    OnReply(opclient_t::SMSG_SOCIAL_APPLY_FLAG, [this] {
        self::reject = !self::reject;
        InitApplyFlag();
    });
    OnReply<smsg_social_look>(opclient_t::SMSG_SOCIAL_TUIJIAN, [this](const smsg_social_look& reply) {
        // Kept, unlike search results, because DropSuggestion takes players out of this list and
        // draws it again.
        suggested_.assign(reply.socials().begin(), reply.socials().end());
        InitSearchList(kSuggestions, suggested_);
    });
    OnReply<smsg_social_look>(opclient_t::SMSG_SOCIAL_SEARCH, [this](const smsg_social_look& reply) {
        search_input_->SetValue("");
        InitSearchList(1, {reply.socials().begin(), reply.socials().end()});
    });

    InitExpressPanel();
    ClosePanel();
    ShowTips();
    InitApplyFlag();
}

// Accepts either recommended team-mates or ready relations as the first argument. Without
// arguments no page is selected and the lists stay as they are.
void FriendPanel::OnParam(const Params& param) {
    if (param.empty()) return;
    if (param.Is<std::vector<Social>>(0)) {
        friend_list_.clear();
        for (const Social& recommended : param.Get<std::vector<Social>>(0))
            friend_list_.push_back(AsRelation(recommended));
    } else {
        friend_list_ = param.Get<std::vector<kez::social_t>>(0);
    }
    RankSocial(friend_list_);
    // Chat lines are filed and unread ones counted before the page is drawn, since its rows and
    // tab marks show those numbers.
    InitChatMsg();
    CountUnreadNum();
    SelectPage(kFriendPage);
    CountOnlineNum();
}

void FriendPanel::OnDestroy() {
    cur_social_id_ = 0;
    friend_list_.clear();
    black_list_.clear();
    black_flag = false;
    cur_apply_ = 0;
    // Another panel may have registered itself by now; its registration must not be cleared.
    if (Instance.get() == this) Instance = nullptr;
}

bool FriendPanel::IsOpen() const { return Instance.get() == this; }

// Dispatches on the button's own name, without its path. Buttons that need a fresh list only send
// a request here, and the reply handler does the drawing.
void FriendPanel::Click(Object& button) {
    const std::string& name = button.name();
    if (name == "friend_btn") {
        cur_social_id_ = 0;
        // The friend tab asks the server on every click and changes page when the reply comes. The
        // blocked tab goes straight to SelectPage, which asks only the first time.
        SocialLook(self::kFriendList);
    } else if (name == "black_btn") {
        cur_social_id_ = 0;
        SelectPage(kBlackPage);
    } else if (name == "friend_del") {
        DelSocial(kFriendPage);
    } else if (name == "black_del") {
        DelSocial(kBlackPage);
    } else if (name == "clear_btn") {
        // With nobody blocked there is nothing to confirm, so a notice replaces the question.
        if (black_list_.empty()) return prompts::ShowDialogKey("FriendPanel_021", "FriendPanel_010");
        GUIRoot::ShowGUI("SelectPanel", {ScriptText("FriendPanel_020"), ScriptText("FriendPanel_010"),
                                         Bind(&FriendPanel::ClearBlack), ScriptText("FriendPanel_011")});
    } else if (name == "search_btn") {
        SetActive("search_panel", true);
    } else if (name == "search_begin") {
        BeginSearch();
    } else if (name == "tuijian_btn" || name == "change_btn") {
        GameTcp::Send(opclient_t::CMSG_SOCIAL_TUIJIAN, {opclient_t::SMSG_SOCIAL_TUIJIAN});
    } else if (name == "apply_btn") {
        // Type 1 asks for the applications; SMSG_SOCAIL_LOOK files the reply under the same
        // number.
        SocialLook(1);
    } else if (name == "apply_flag") {
        GameTcp::Send(opclient_t::CMSG_SOCIAL_APPLY_REJECT, {opclient_t::SMSG_SOCIAL_APPLY_FLAG});
    } else if (name == "close_btn") {
        ClosePanel();
    } else if (name == "gift_btn") {
        ClosePanel();
        InitGiftList();
    } else if (name == "get_gift_btn") {
        GetAllGift();
    } else if (name == "send_btn") {
        SendMessage();
    } else if (name == "express_btn") {
        Object& picker = Child("express_panel");
        picker.SetActive(!picker.active());
    } else if (name == "unread_btn") {
        CheckLatestMsg();
    }
}

void FriendPanel::Back() {
    // With a profile open, the back message is not for this panel.
    if (GUIRoot::HasGUI("ZonePanel")) return;
    CloseSelf();
    GUIRoot::ShowGUI("HallPanel", {});
    GUIRoot::HideGUI("BackPanel", true);
}

void FriendPanel::TeamJoin() const { GUIRoot::HideGUI("FriendPanel", true); }

void FriendPanel::SocialLook(int type) {
    cmsg_social_look request;
    request.set_type(type);
    // The reply is sorted by this remembered type, not by anything it carries, so the type is set
    // before the request goes out. Without a panel the request is still sent.
    if (Instance) Instance->look_type_ = type;
    GameTcp::Send(opclient_t::CMSG_SOCIAL_LOOK, request, {opclient_t::SMSG_SOCAIL_LOOK});
}

// Puts online players first and keeps the order within both groups: offline A, online B, offline
// C, online D becomes B, D, A, C. It works in place, so pointers into the list taken earlier may
// name someone else afterwards.
std::vector<kez::social_t>& FriendPanel::RankSocial(std::vector<kez::social_t>& list) {
    std::stable_partition(list.begin(), list.end(), IsOnline);
    return list;
}

// Puts both tabs and both pages back to their plain state, then builds the one asked for. It also
// serves as the redraw after a list changes, so callers pass cur_page_ or test it first when the
// player should stay on the same tab.
void FriendPanel::SelectPage(int page) {
    SetActive("friend_panel", false);
    SetActive("black_panel", false);
    SetActive("friend_panel/friend_del", false);
    SetActive("black_panel/black_del", false);
    for (const auto& [tab, key] : {std::pair("left_panel/friend_btn", "FriendPanel_004"),
                                   std::pair("left_panel/black_btn", "FriendPanel_005")}) {
        SetActive(fmt::format("{}/highlight", tab), false);
        SetText(fmt::format("{}/Label", tab), kTabColour + ScriptText(key));
    }
    // Set before the list is filled, because ChoseSocial reads it when the earlier choice is
    // restored.
    cur_page_ = page;
    if (page == kBlackPage) {
        SetText("left_panel/black_btn/Label", kChosenTabColour + ScriptText("FriendPanel_005"));
        SetActive("left_panel/black_btn/highlight", true);
        if (!black_flag) {
            // The first visit only asks for the list and leaves the page hidden. The reply calls
            // SelectPage again, and with the flag already set that call draws the rows instead of
            // asking once more.
            black_flag = true;
            SocialLook(self::kBlackList);
            return ShowTips();
        }
        InitSocialList(black_list_, page);
        SetActive("black_panel", true);
    } else if (page == kFriendPage) {
        SetActive("left_panel/friend_btn/highlight", true);
        SetText("left_panel/friend_btn/Label", kChosenTabColour + ScriptText("FriendPanel_004"));
        InitSocialList(friend_list_, page);
        SetActive("friend_panel", true);
    }
    ShowTips();
}

// Rebuilds the rows and hides what belonged to the former choice, such as the chat. If the chosen
// player is still listed, the row is chosen again, which brings the chat or the delete button
// back.
void FriendPanel::InitSocialList(const std::vector<kez::social_t>& list, int page) {
    // Forgotten before the refill, so that ChoseSocial takes the restored row as a new choice and
    // opens its chat.
    pre_social_ = nullptr;
    SetActive("chat_panel", false);
    SetActive("black_panel/tip", false);
    SetActive("express_panel", false);
    social_rows_.ScrollToStart();

    SetActive("empty_panel", false);
    SetActive("line", true);
    if (list.empty()) {
        cur_social_id_ = 0;
        SetTextKey("empty_panel/tip/Label", page == kBlackPage ? "FriendPanel_007" : "FriendPanel_006");
        SetActive("empty_panel", true);
        SetActive("line", false);
    }
    social_rows_.Fill(list.size(), [&](Object& row, size_t k) { FillSocialRow(row, list[k]); });

    // Cleared while the row is looked up: if player 42 was chosen and has left the list, no row
    // matches and the choice stays 0. Otherwise ChoseSocial sets it to 42 again.
    const uint64_t chosen = std::exchange(cur_social_id_, 0);
    if (Object* row = RowOf(chosen)) ChoseSocial(*row);
}

void FriendPanel::FillSocialRow(Object& row, const kez::social_t& social) {
    ShowPlayerRow(row, CardOf(social), "social_res", Bind<Object&>(&FriendPanel::OpenZonePanel));
    // The row's name carries the player's guid; RowOf and ChoseSocial get it back through GuidOf.
    row.SetName(std::to_string(social.target_guid()));
    row.Get<Sprite>().SetSprite(kPlainRow);
    // An index into state_font_. The kSecondState bit is tested first, so it wins over being
    // online; with neither flag set the third text shows.
    const int state = (social.sflag() & kSecondState) ? 1 : IsOnline(social) ? 0 : 2;
    row.Get<Label>("state").SetText(state_font_.at(state));
    // Gold can be sent to players who are not blocked and for whom send_social_golds does not hold
    // yet.
    row.Child("gold_btn")
        .SetActive(social.stype() != kBlackStype && !self::send_social_golds(social.target_guid()));
    const int unread = GetUnreadNum(social.target_guid());
    row.Child("tip").SetActive(unread > 0);
    row.Get<Label>("tip/Label").SetText(std::to_string(unread));
    OnClick(row.Child("gold_btn"), &FriendPanel::SendGift);
    OnClick(row, &FriendPanel::ChoseSocial);
}

Object* FriendPanel::RowOf(uint64_t guid) const {
    // 0 stands for nobody chosen, so it must not match a row.
    if (guid == 0) return nullptr;
    for (size_t i = 0; i < social_rows_.size(); ++i) {
        if (GuidOf(social_rows_[i]) == guid) return &social_rows_[i];
    }
    return nullptr;
}

void FriendPanel::ChoseSocial(Object& row) {
    if (pre_social_) pre_social_->Get<Sprite>().SetSprite(kPlainRow);
    // Both tests are needed: the same row object may have come to stand for another player. A
    // repeated click on the chosen friend leaves the open chat alone.
    const bool again = pre_social_.get() == &row && cur_social_id_ == GuidOf(row);
    cur_social_id_ = GuidOf(row);
    if (cur_page_ == kFriendPage && !again) {
        InitChatPanel();
        SetActive("friend_panel/friend_del", true);
        // Opening the chat takes the unread mark off this row.
        row.Child("tip").SetActive(false);
    } else if (cur_page_ == kBlackPage) {
        SetActive("black_panel/tip", true);
        SetActive("black_panel/black_del", true);
    }
    pre_social_ = row;
    row.Get<Sprite>().SetSprite(kChosenRow);
}

void FriendPanel::CountOnlineNum() {
    // Counted over the entries held here: three online out of ten gives "3 / 10" after the
    // caption.
    const auto online = std::ranges::count_if(friend_list_, IsOnline);
    SetText("friend_panel/num",
            fmt::format("{} {} / {}", ScriptText("FriendPanel_025"), online, friend_list_.size()));
}

void FriendPanel::ShowTip() {
    if (Instance) Instance->ShowTips();
}

// Draws the marks from counters kept in self. Code that changes one of those counters has to call
// this, or ShowTip from outside, for the marks to follow.
void FriendPanel::ShowTips() {
    SetActive("friend_panel/apply_btn/tip", self::apply_num > 0);
    SetActive("friend_panel/gift_btn/tip", self::social_gold);
    SetActive("left_panel/friend_btn/tip", self::unread_msg_num > 0);
    SetText("left_panel/friend_btn/tip/Label", std::to_string(self::unread_msg_num));
}

void FriendPanel::DelSocial(int page) {
    if (page != kFriendPage && page != kBlackPage) return;
    std::vector<kez::social_t>& list = page == kFriendPage ? friend_list_ : black_list_;
    // Nothing is asked when no row is chosen or the chosen player is no longer in this page's
    // list.
    const kez::social_t* entry = GetSocialGuid(list, cur_social_id_);
    if (!entry) return;
    const char* key = page == kFriendPage ? "FriendPanel_009" : "FriendPanel_012";
    GUIRoot::ShowGUI("SelectPanel",
                     {Config::Format(ScriptText(key), {entry->name()}), ScriptText("FriendPanel_010"),
                      Bind(&FriendPanel::DelFriend), ScriptText("FriendPanel_011")});
}

/// Deleting a friend and unblocking a player are the same request.
void FriendPanel::DelFriend() {
    cmsg_social_delete request;
    request.set_target_guid(cur_social_id_);
    GameTcp::Send(opclient_t::CMSG_SOCIAL_DELETE, request, {opclient_t::SMSG_SOCIAL_DELETE});
}

void FriendPanel::ClearBlack() {
    cmsg_social_delete request;
    // A target of 0 means the whole blocked list; OnSocialDelete reads a reply of 0 the same way.
    request.set_target_guid(0);
    GameTcp::Send(opclient_t::CMSG_SOCIAL_DELETE, request, {opclient_t::SMSG_SOCIAL_DELETE});
}

void FriendPanel::AddPlayerBlack(const kez::player_t& player) {
    // Counted from the list in self, which is kept even when the blocked page has not been loaded.
    // At the limit nothing is sent.
    if (self::black_guids.size() >= static_cast<size_t>(rules::kMostBlocked))
        return prompts::ShowDialogKey("FriendPanel_014", "FriendPanel_010");
    cmsg_social_black request;
    request.set_target_guid(player.guid());
    GameTcp::Send(opclient_t::CMSG_SOCIAL_BLACK, request, {opclient_t::SMSG_SOCIAL_BLACK});
}

void FriendPanel::AddBlack(const kez::social_t& social) {
    const uint64_t guid = social.target_guid();
    // Has to come before the guid leaves the friend list below, as social_type would no longer
    // report a friend. The player's unread lines leave the total: 5 in all with 2 from this player
    // leaves 3. The exchange zeroes the entry, so a repeat subtracts nothing.
    if (self::social_type(guid) == self::kFriendList)
        self::unread_msg_num -= std::exchange(unread_list_[guid], 0);
    self::del_social_guid(self::kFriendList, guid);
    self::add_social_guid(self::kBlackList, guid);
    if (Instance) Instance->OnAddBlack(social);
}

void FriendPanel::OnAddBlack(const kez::social_t& social) {
    RemoveEntry(friend_list_, social.target_guid());
    // A record that is listed already must not appear twice.
    if (HasRecord(black_list_, social.guid())) return;
    black_list_.push_back(social);
    RankSocial(black_list_);
    // Draws the page on show again, whichever it is: one list lost a player and the other gained
    // one.
    SelectPage(cur_page_);
    CountOnlineNum();
}

void FriendPanel::RemoveBlack(uint64_t target_guid) {
    if (Instance) Instance->DropBlack(target_guid);
}

void FriendPanel::DropBlack(uint64_t target_guid) {
    RemoveEntry(black_list_, target_guid);
    // Only when the blocked page is on show, since SelectPage would otherwise move the player to
    // that tab.
    if (cur_page_ == kBlackPage) SelectPage(kBlackPage);
}

void FriendPanel::RemoveSuggestion(uint64_t target_guid) {
    if (Instance) Instance->DropSuggestion(target_guid);
}

void FriendPanel::DropSuggestion(uint64_t target_guid) {
    // The removal runs first in either case, so the kept list stays current while the panel is
    // closed. Drawing is left out when nobody was removed or the panel is not showing.
    if (RemoveEntry(suggested_, target_guid) && Child("tuijian_panel").active())
        InitSearchList(kSuggestions, suggested_);
}

void FriendPanel::SMSG_SOCIAL_ADD(const smsg_social_add& msg) {
    if (Instance) Instance->OnSocialAdd(msg);
}

// Handles a new friend, whichever side applied. The friend is added and taken out of the
// suggestions first; the application count drops only if this answers the application in
// cur_apply_, where 0 means that none is being answered.
void FriendPanel::OnSocialAdd(const smsg_social_add& msg) {
    AddSocial(msg.social());
    DropSuggestion(msg.social().target_guid());
    // The answer to the request taken up here, rather than a friend who took up one of the player's own.
    if (cur_apply_ != 0 && msg.social().target_guid() == cur_apply_) {
        // Held at 0 or above, so a count that is already 0 does not turn negative.
        self::apply_num = std::max(0, self::apply_num - 1);
        AnswerShown();
        ShowTips();
    }
    CountOnlineNum();
}

// Because the newcomer is already in friend_guids, the limit is tested with ">": if the most were
// 50, the fiftieth friend gives 50 > 50 and is added, while a count of 51 is turned away.
void FriendPanel::AddSocial(const kez::social_t& social) {
    // The hub has counted the new friend already.
    if (self::friend_guids.size() > static_cast<size_t>(rules::kMostFriends)) return;
    // A player who becomes a friend leaves the blocked list, even if the friend's record turns out
    // to be listed already.
    RemoveEntry(black_list_, social.target_guid());
    if (HasRecord(friend_list_, social.guid())) return;
    unread_list_[social.target_guid()] = 0;
    friend_list_.push_back(social);
    RankSocial(friend_list_);
    SelectPage(cur_page_);
}

void FriendPanel::SMSG_SOCIAL_DELETE(const smsg_social_delete& msg) {
    if (Instance) Instance->OnSocialDelete(msg);
}

// One message serves four cases, told apart by the target: 0 empties the blocked list, a blocked
// player is unblocked, the player's own guid closes an application being answered, and otherwise a
// friend is removed. The order matters, as the friend case takes whatever the others leave.
void FriendPanel::OnSocialDelete(const smsg_social_delete& msg) {
    const uint64_t guid = msg.target_guid();
    if (guid == 0) {
        black_list_.clear();
        self::black_guids.clear();
        SelectPage(kBlackPage);
    } else if (self::social_type(guid) == self::kBlackList) {
        // social_type chose this branch from the list in self, so the guid goes from there as well
        // as from the rows' list.
        self::del_social_guid(self::kBlackList, guid);
        RemoveEntry(black_list_, guid);
        RankSocial(black_list_);
        SelectPage(kBlackPage);
    } else if (std::to_string(guid) == self::guid && cur_apply_ != 0) {
        // The message names the player's own guid here, so no list has an entry to drop; only the
        // answered application is dealt with.
        AnswerShown();
    } else if (RemoveEntry(friend_list_, guid)) {
        RankSocial(friend_list_);
        CountGoldNum();
        // An open gift list may still show the removed friend, so it is built again.
        if (Child("gift_panel").active()) InitGiftList();
        if (cur_page_ == kFriendPage) SelectPage(kFriendPage);
    }
    CountOnlineNum();
    ShowTips();
}

void FriendPanel::SMSG_SOCIAL_STAT(const smsg_social_stat& msg) {
    if (Instance) Instance->OnSocialStat(msg);
}

// Takes a changed presence into whichever list holds the player. A blocked list that has not been
// loaded is empty and is passed over.
void FriendPanel::OnSocialStat(const smsg_social_stat& msg) {
    const uint64_t guid = msg.target_guid();
    if (self::social_type(guid) == self::kFriendList) {
        kez::social_t* entry = GetSocialGuid(friend_list_, guid);
        if (!entry) return;
        // Written through the pointer before RankSocial moves the entries. The new value replaces
        // all the flags, and the ranking then depends on it.
        entry->set_sflag(msg.stat());
        RankSocial(friend_list_);
        if (cur_page_ == kFriendPage) SelectPage(kFriendPage);
        CountOnlineNum();
    } else if (self::social_type(guid) == self::kBlackList && !black_list_.empty()) {
        kez::social_t* entry = GetSocialGuid(black_list_, guid);
        if (!entry) return;
        entry->set_sflag(msg.stat());
        RankSocial(black_list_);
        if (cur_page_ == kBlackPage) SelectPage(kBlackPage);
    }
}

void FriendPanel::SMSG_SOCAIL_LOOK(const smsg_social_look& reply) {
    // While a profile covers the screen, the lists it asks for are its own.
    if (!object().active()) return;
    std::vector<kez::social_t> socials(reply.socials().begin(), reply.socials().end());
    // look_type_ holds the type of the latest request and decides which list this reply replaces.
    switch (look_type_) {
        case 1:
            apply_list_ = std::move(socials);
            return InitApplyList();
        case self::kFriendList:
            // The lines that arrived while the player was away come only once: file them here too.
            friend_list_ = std::move(socials);
            InitChatMsg();
            CountUnreadNum();
            return SelectPage(kFriendPage);
        case self::kBlackList:
            black_list_ = std::move(socials);
            // Ranked before drawing, since SelectPage shows entries in the order in which it finds
            // them.
            RankSocial(black_list_);
            return SelectPage(kBlackPage);
        default:
            return;
    }
}

void FriendPanel::OpenZonePanel(Object& avatar) {
    const uint64_t guid = GuidOf(avatar);
    // The player's own profile opens from data already held in self, with no request. Any other
    // player has to be looked up, and SMSG_PLAYER_LOOK opens the profile when the reply comes.
    if (std::to_string(guid) == self::guid) {
        CloseSelf();
        return GUIRoot::ShowGUI("ZonePanel", {self::player, self::battle_results});
    }
    cmsg_player_look request;
    request.set_target_guid(guid);
    GameTcp::Send(opclient_t::CMSG_PLAYER_LOOK, request, {opclient_t::SMSG_PLAYER_LOOK});
}

void FriendPanel::SMSG_PLAYER_LOOK(const smsg_player_look& reply) {
    // While this panel is hidden, a looked-up profile was not asked for here and is left alone.
    if (!object().active()) return;
    Params profile = ZonePanel::LookedUp(reply);
    // Appended after the looked-up values, so the profile can tell that it was opened from the
    // friends screen.
    profile.push_back(int{ZonePanel::kFromFriends});
    GUIRoot::ShowGUI("ZonePanel", profile);
    GUIRoot::HideGUI("FriendPanel", false);
}

}  // namespace game
