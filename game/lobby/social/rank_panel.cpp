/*
 * Drives the leaderboard screen: which tab and area are selected, which boards are loaded and
 * which rows are drawn from them. A click moves the highlight first; the board is then drawn from
 * memory or asked of the server, whose reply is stored and drawn by InitRankInfo for whatever is
 * selected at that moment. The highlight thus runs ahead of the rows while a request is out, and
 * shown_tab_ and shown_area_ remember what the rows show so that it can go back. Drag adds further
 * pages below the first. OnInit must fill the state maps before the other methods read them.
 */
#include "game/lobby/social/rank_panel.h"

#include <algorithm>
#include <utility>

#include "engine/core/parse_number.h"
#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/social/zone_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/profile.pb.h"
#include "game/net/proto/rank.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/net/proto/social.pb.h"
#include "game/shell/nav_util_ui.h"

namespace game {
namespace {

using namespace protocol::game;

/// The tabs, in the order in which the first selected one is found.
constexpr std::pair<const char*, int> kTabs[] = {{"jb_btn", RankPanel::kCup},
                                                 {"hs_btn", RankPanel::kScore},
                                                 {"js_btn", RankPanel::kKills},
                                                 {"lp_btn", RankPanel::kStreak}};
// Indexed by rank code, so the order must follow RankPanel::Code and there must be kCodes of them.
constexpr const char* kTitles[] = {"RankPanel_001", "RankPanel_002", "RankPanel_003", "RankPanel_004",
                                   "RankPanel_005"};
constexpr const char* kWorld = "world";
constexpr const char* kFriend = "friend";

constexpr int kFriendList = 2;
constexpr int kGiftGold = 5;
constexpr size_t kGiftsADay = 10;
constexpr float kDesignBarHeight = 200;
constexpr const char* kBoardWait = "RankPanel_board";
constexpr float kRowsBelowTop = 50;

}  // namespace

void RankPanel::OnInit() {
    ShowBackBar(BackPanel::kNameOnly);
    for (const auto& [name, code] : kTabs) {
        Object& tab = Child(std::string("left_anchor/left_panel/") + name);
        rank_state[name] = {.state = false, .objt = tab, .code = code, .name = name};
        // The map sorts by name, which would put hs_btn before jb_btn; this vector keeps the order
        // of kTabs for the searches.
        rank_order_.emplace_back(name);
        tab.Child("selected").SetActive(false);
    }
    for (const char* area : {kWorld, kFriend}) {
        Object& button = Child(std::string("left_anchor/") + area);
        area_state[area] = {.state = area == std::string(kWorld), .bg = button.Child("bg"), .code = area};
        area_order_.emplace_back(area);
        button.Child("bg").SetActive(area_state[area].state);
    }
    rank_item = Child("right_anchor/sc_item");
    rank_item->SetActive(false);
    empty = Child("right_anchor/empty_info");
    rank_root = Child("right_anchor/rank_view");
    rank_content = rank_root->Child("content");
    title = Get<Label>("right_anchor/rank_title_area/f4_lb");

    for (const std::string& name : rank_order_) OnClick(rank_state[name].objt, &RankPanel::Click);
    for (const std::string& area : area_order_)
        OnClick(std::string("left_anchor/") + area, &RankPanel::Click);
    OnClick("bg", &RankPanel::Click);

    OnReply(opclient_t::SMSG_RANK, &RankPanel::SMSG_RANK);
    OnReply(opclient_t::SMSG_SOCAIL_LOOK, &RankPanel::SMSG_SOCAIL_LOOK);
    OnReply(opclient_t::SMSG_SOCIAL_APPLY, [] { prompts::ShowNoticeKey("RankPanel_011"); });
    OnReply(opclient_t::SMSG_SOCIAL_GIFT, &RankPanel::SMSG_SOCIAL_GIFT);
    OnReply(opclient_t::SMSG_PLAYER_LOOK, &RankPanel::SMSG_PLAYER_LOOK);
    OnReply(opclient_t::SMSG_ERROR, &RankPanel::HighlightShown);
    OnMessage(BackPanel::kRechargeMessage, &RankPanel::Recharge);
    // A joined team takes the player away, and back would open the hall over it.
    OnMessage("team_join_msg", &RankPanel::CloseWithBar);

    OnClick("right_anchor/rank_title_area/help", &RankPanel::Help);
    help_lb = Child("right_anchor/rank_title_area/help/help_lb");
    help_at_ = help_lb->local_position();
    help_lb->SetActive(false);
    offset_x = 0;
    // The height from which Drag counts its rows downwards. A GUI height of 640 gives (640 - 200)
    // / 2 - 50 = 170.
    offset_y = static_cast<int>((GUIRoot::height - kDesignBarHeight) / 2 - kRowsBelowTop);
    self_info = Child("bottom_anchor/self_info");
    self_info->SetLocalScale(Vec3(1));
    self_info->SetActive(true);
    // Comes last, because it sends the first request, and the handlers for its reply and for a
    // refusal are registered above.
    EnableRankView("jb_btn");
}

void RankPanel::OnDestroy() {
    rank_state.clear();
    area_state.clear();
    world_ranks.clear();
    friend_ranks.clear();
    loading_num = 0;
}

// Gives -1 when no tab is selected; InitRankInfo then leaves the title as it is.
int RankPanel::GetRankCode() const {
    for (const std::string& name : rank_order_) {
        if (rank_state.at(name).state) return rank_state.at(name).code;
    }
    return -1;
}

std::optional<std::string> RankPanel::GetRankName() const {
    for (const std::string& name : rank_order_) {
        if (rank_state.at(name).state) return name;
    }
    return std::nullopt;
}

std::optional<std::string> RankPanel::GetAreaCode() const {
    for (const std::string& area : area_order_) {
        if (area_state.at(area).state) return area;
    }
    return std::nullopt;
}

// Null means that no such board has been received, while an empty board is one that came without
// entries. LoadBoard asks the server for the former and draws the latter.
const RankBoard* RankPanel::Board(int code, const std::string& area) const {
    const auto& boards = area == kWorld ? world_ranks : friend_ranks;
    const auto board = boards.find(code);
    return board == boards.end() ? nullptr : &board->second;
}

void RankPanel::Back() {
    // The profile opened from here answers the back button itself, and so does the avatar editor that it
    // leads to, which brings the profile back.
    if (GUIRoot::HasGUI("ZonePanel") || GUIRoot::HasGUI("AvatarPanel")) return;
    CloseWithBar();
    GUIRoot::ShowGUI("HallPanel", {});
}

// Tells tabs from areas by the button's name. A click on what is already selected sends nothing,
// and the background matches neither, so that it merely closes the help text.
void RankPanel::Click(Object& button) {
    help_lb->SetActive(false);
    const std::string& name = button.name();
    if (const auto tab = rank_state.find(name); tab != rank_state.end()) {
        if (!tab->second.state) EnableRankView(name);
    } else if (const auto area = area_state.find(name); area != area_state.end()) {
        if (!area->second.state) {
            EnableRankArea(name);
            LoadBoard();
        }
    }
}

// In the world area a board received earlier is drawn from memory. In the friend area each change
// of tab asks for the list again, unlike LoadBoard, which reuses it.
void RankPanel::EnableRankView(const std::string& name) {
    ShowSelected(name, GetAreaCode().value_or(kWorld));
    const int code = rank_state.at(name).code;
    if (GetAreaCode() == kWorld) {
        if (world_ranks.contains(code)) return InitRankInfo(code, kWorld);
        return CMSG_RANK(code);
    }
    GetFriendsInfo(code);
}

// Moves the highlight alone; Click follows it with LoadBoard for the rows.
void RankPanel::EnableRankArea(const std::string& code) { ShowSelected(GetRankName().value_or(""), code); }

// Selects by comparing names, so at most one tab and one area stay on, and an empty or unknown
// name switches its whole group off.
void RankPanel::ShowSelected(const std::string& tab, const std::string& area) {
    for (auto& [each, state] : rank_state) {
        state.state = each == tab;
        state.objt->Child("selected").SetActive(state.state);
    }
    for (auto& [each, state] : area_state) {
        state.state = each == area;
        state.bg->SetActive(state.state);
    }
}

// Called once the highlight has moved. When the board has been drawn before the timer fires,
// shown_tab_ and shown_area_ already name it, and selecting them again changes nothing.
void RankPanel::AwaitBoard() {
    AddTimer(kBoardWait, &RankPanel::HighlightShown, GameTcp::kDefaultWaitSeconds);
}

void RankPanel::HighlightShown() {
    // Before the first board there is none to go back to.
    if (!shown_tab_.empty()) ShowSelected(shown_tab_, shown_area_);
}

void RankPanel::LoadBoard() {
    const int code = GetRankCode();
    const std::string area = GetAreaCode().value_or(kWorld);
    if (Board(code, area)) return InitRankInfo(code, area);
    if (area == kFriend) return GetFriendsInfo(code);
    CMSG_RANK(code);
}

void RankPanel::CMSG_RANK(int code) {
    cmsg_rank request;
    request.set_id(code);
    // SMSG_RANK files the reply under this code, without reading one from the reply itself.
    world_rank_code = code;
    GameTcp::Send(opclient_t::CMSG_RANK, request, {opclient_t::SMSG_RANK});
    AwaitBoard();
}

void RankPanel::GetFriendsInfo(int code) {
    cmsg_social_look request;
    request.set_type(kFriendList);
    world_rank_code = code;
    GameTcp::Send(opclient_t::CMSG_SOCIAL_LOOK, request);
    AwaitBoard();
}

void RankPanel::SMSG_RANK(const smsg_rank& reply) {
    world_ranks[world_rank_code] = ParseRank(reply.rank());
    InitRankInfo(GetRankCode(), GetAreaCode().value_or(kWorld));
}

// One reply replaces the boards of all five codes, because a friend's record carries the values
// for each of them.
void RankPanel::SMSG_SOCAIL_LOOK(const smsg_social_look& reply) {
    friend_ranks = SortFriendRank(ParseFriendInfo(reply.socials()));
    InitRankInfo(GetRankCode(), GetAreaCode().value_or(kWorld));
}

void RankPanel::InitRankInfo(int code, const std::string& area) {
    // From here on the rows belong to this tab and area, and a refused request returns the
    // highlight to them.
    shown_tab_ = GetRankName().value_or("");
    shown_area_ = area;
    rank_root->Get<ScrollView>().Rewind();
    if (code >= 0 && code < kCodes) SetTextKey(title, kTitles[code]);
    for (const Ref<Object>& row : RankObjList) row->SetActive(false);
    for (const Ref<Object>& row : paged_rows_) {
        // The map is keyed by the row's address, which a later clone may be given again, so the
        // entry must go along with the row.
        gold_buttons_.erase(row.get());
        row->Destroy();
    }
    paged_rows_.clear();

    const RankBoard* board = Board(code, area);
    const int count = board ? static_cast<int>(board->size()) : 0;
    empty->SetActive(count == 0);
    const bool is_friend = area == kFriend;
    for (int i = 0; i < std::min(count, kPage); ++i) {
        // First-page rows are hidden and refilled rather than destroyed, so the pool grows to the
        // longest first page drawn so far, at most kPage rows.
        if (i == std::ssize(RankObjList)) RankObjList.emplace_back(rank_item->Clone(rank_content));
        Object& row = *RankObjList[i];
        FillRow(row, *(*board)[i], i, code, is_friend);
        row.SetLocalScale(Vec3(1));
        row.SetActive(true);
    }
    // Where Drag goes on from: 50 entries draw rows 0 to 20 and leave 20. A board of 5 leaves 5,
    // one past its last index, which Drag's test against count - 1 also takes as finished.
    loading_num = std::min(count, kPage - 1);

    const uint64_t own = self::player->guid();
    const auto found =
        board ? std::ranges::find_if(*board,
                                     [own](const auto& entry) { return entry->record.player_guid() == own; })
              : RankBoard::const_iterator();
    // The null test must come first: without a board, found is a default iterator that may not be
    // compared with end().
    if (board && found != board->end()) {
        FillRow(*self_info, **found, static_cast<int>(found - board->begin()), code, is_friend);
    } else {
        // The player is not on the board, so the bottom line is filled from the account's own
        // data, with index -1 instead of a position.
        const kez::player_t& player = *self::player;
        social_t_1 entry;
        entry.record.set_player_guid(own);
        entry.record.set_name(player.name());
        entry.record.set_sex(player.sex());
        entry.record.set_level(player.level());
        entry.record.set_avatar(player.avatar_on());
        entry.record.set_toukuang(player.toukuang_on());
        entry.record.set_region_id(std::max(player.region_id(), 0));
        entry.record.set_name_color(0);
        entry.record.set_cup(player.cup());
        // RankedValue reads a kez::social_t, so the player's figures are put into one for it to
        // pick the one that this code ranks by.
        kez::social_t values;
        values.set_cup(player.cup());
        values.set_achieve_point(player.achieve_point());
        values.set_max_score(player.max_score());
        values.set_max_sha(player.max_sha());
        values.set_max_lsha(player.max_lsha());
        entry.value = RankedValue(values, code);
        FillRow(*self_info, entry, -1, code, is_friend);
    }
    // Lays out the pooled rows, which are children of rank_content. Those added by Drag hang on
    // rank_root and are placed by hand.
    rank_content->Get<Grid>().Reposition();
}

void RankPanel::FillRow(Object& row, const social_t_1& entry, int index, int code, bool is_friend) {
    if (code == kCup) {
        InitJBRank(row, entry, index, is_friend);
    } else {
        InitOtherRank(row, entry, index, code, is_friend);
    }
}

void RankPanel::Drag() {
    help_lb->SetActive(false);
    if (!NavUtil::IsScrollviewEnd(*rank_root)) return;
    const int code = GetRankCode();
    const std::string area = GetAreaCode().value_or(kWorld);
    const RankBoard* board = Board(code, area);
    if (!board) return;
    const int first = loading_num;
    const int count = static_cast<int>(board->size());
    if (first >= count - 1) return;
    int added = 0;
    // With 50 entries and loading_num at 20, this adds rows 21 to 41 and leaves 41; the next drag
    // adds 42 to 49 and leaves 49, after which the test above ends the paging.
    for (int index = first + 1; index < count && added < kPage; ++index, ++added) {
        Object& row = rank_item->Clone(rank_root);
        FillRow(row, *(*board)[index], index, code, area == kFriend);
        // The sum first + added grows by one from row to row, across pages too: 20 to 40 on the
        // second page, then from 41 on the third.
        row.SetLocalPosition({static_cast<float>(offset_x),
                              static_cast<float>(offset_y) -
                                  static_cast<float>(first + added) * rank_content->Get<Grid>().cell.y,
                              0});
        row.SetLocalScale(Vec3(1));
        row.SetActive(true);
        paged_rows_.emplace_back(row);
    }
    loading_num += added;
}

void RankPanel::Help() {
    if (help_lb->active()) return help_lb->SetActive(false);
    const tdic_rank_type* row = Config::get_t_rank_type(GetRankCode());
    Label& label = help_lb->Get<Label>();
    label.SetText(row ? row->desc : "");
    const float width = label.MeasureWidth(label.text());
    // Moves the label left by the width of its text, so that the text ends at help_at_: with
    // help_at_ at x = 300 and a width of 120 it starts at 180. A text wider than the label moves
    // it by the label's width.
    help_lb->SetLocalPosition(help_at_ - Vec3(std::min(width, label.size().x), 0, 0));
    help_lb->SetActive(true);
}

void RankPanel::OpenZonePanel(Object& avatar) {
    // The avatar object's name holds the player's guid in decimal digits.
    const uint64_t guid = engine::ParseNumber<uint64_t>(avatar.name());
    if (guid != self::player->guid()) {
        cmsg_player_look request;
        request.set_target_guid(guid);
        // The ranks stay on screen while the profile is fetched; SMSG_PLAYER_LOOK hides them once
        // it has come.
        GameTcp::Send(opclient_t::CMSG_PLAYER_LOOK, request, {opclient_t::SMSG_PLAYER_LOOK});
        return;
    }
    SetActive(object(), false);
    GUIRoot::ShowGUI("ZonePanel", {self::player, self::battle_results, int{ZonePanel::kFromRanks}});
}

void RankPanel::SMSG_PLAYER_LOOK(const smsg_player_look& reply) {
    Params profile = ZonePanel::LookedUp(reply);
    // Goes last, as in the parameters that OpenZonePanel passes for the player's own profile.
    profile.push_back(int{ZonePanel::kFromRanks});
    GUIRoot::ShowGUI("ZonePanel", profile);
    SetActive(object(), false);
}

void RankPanel::GiveGold(Object& button) {
    const auto& given = self::player->social_golds();
    const uint64_t guid = engine::ParseNumber<uint64_t>(button.name());
    // The limit is tested before the duplicate, so after ten gifts even a friend who already got
    // one brings up the limit notice. The list grows in SMSG_SOCIAL_GIFT, once the server has
    // answered.
    if (static_cast<size_t>(given.size()) >= kGiftsADay) return prompts::ShowNoticeKey("RankPanel_008");
    if (std::ranges::find(given, guid) != given.end()) return prompts::ShowNoticeKey("RankPanel_009");
    // The reply handler is given no data, so the receiver is kept here for it.
    to_gift_guid_ = guid;
    cmsg_social_gift request;
    request.set_target_guid(guid);
    request.set_gold(kGiftGold);
    GameTcp::Send(opclient_t::CMSG_SOCIAL_GIFT, request, {opclient_t::SMSG_SOCIAL_GIFT});
}

void RankPanel::SMSG_SOCIAL_GIFT() {
    // Taking the guid and zeroing it in one step makes a repeated reply end at the next test,
    // instead of adding the same friend to the day's gifts twice.
    const uint64_t guid = std::exchange(to_gift_guid_, 0);
    if (guid == 0) return;
    self::player->add_social_golds(guid);
    prompts::ShowNoticeKey("RankPanel_010");
    // The board may have been drawn anew while the gift was on its way, so its button is looked up again.
    const std::string name = std::to_string(guid);
    // The friend may stand in a pooled or in a paged row. The gold button is matched by its name,
    // which holds the guid, so rows that now show someone else keep theirs.
    for (const auto* rows : {&RankObjList, &paged_rows_}) {
        for (const Ref<Object>& row : *rows) {
            Object& gold = GoldOf(*row);
            if (gold.name() == name) gold.SetActive(false);
        }
    }
}

void RankPanel::AddFriend(Object& button) {
    cmsg_social_apply request;
    // Here the guid is read from the text of the button's "guid" label, not from the button's name
    // as in GiveGold.
    request.set_target_guid(engine::ParseNumber<uint64_t>(button.Get<Label>("guid").text()));
    request.set_verify("");
    GameTcp::Send(opclient_t::CMSG_SOCIAL_APPLY, request, {opclient_t::SMSG_SOCIAL_APPLY});
}

}  // namespace game
