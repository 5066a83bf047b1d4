/*
 * Shows one player's profile as three pages, home, achievements and history, and leads back to the
 * screen it was opened from. OnInit wires tabs, buttons and server replies, then OnParam stores
 * the player, history and mode and opens the home page through SelectPage, which hands over to one
 * of the Init functions. These rebuild their page from `player` and `battle_results` on every
 * visit, so `player` must be set first. The static functions let other screens adjust the friend
 * and block buttons, and do nothing unless a profile is alive.
 */
#include "game/lobby/social/zone_panel.h"

#include <algorithm>

#include "engine/core/launch_resets.h"
#include "engine/core/parse_number.h"

#include "game/data/tables/config.h"
#include "game/lobby/social/friend_panel.h"
#include "game/lobby/social/notice_panel.h"
#include "game/lobby/widgets/ava_icon_panel.h"
#include "game/lobby/widgets/back_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/proto/profile.pb.h"
#include "game/net/proto/records/battle.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/server_clock.h"

namespace game {
namespace {

// Nothing here reads this constant; it exists so that the Keep call runs during static
// initialisation.
[[maybe_unused]] const bool kReset = engine::LaunchResets::Keep("ZonePanel", ZonePanel::Instance);

constexpr const char* kPages[] = {"home_panel", "achieve_panel", "history_panel"};
// Indexed by rank minus one, so first place takes mc_one.
constexpr const char* kRankSprites[] = {"mc_one", "mc_two", "mc_three"};
constexpr int kTeamMode = 1;
constexpr int kBattleGoldAttr = 8;
constexpr int kGoldColour = 3;
constexpr int kTokenPoints = 10;
constexpr int kBonusWithText = 3;
// The list must be pulled further than this before letting go redraws the history: an offset of -9
// is ignored, one of -25 counts.
constexpr float kPulledPastEnd = -10;

}  // namespace

void ZonePanel::OnInit() {
    // Read before anything moves the button, because AddFriendEnd and InitHomePanel later put it
    // in the friend button's place and AddFriend needs the original position to restore it.
    block_beside_add_ = Child("home_panel/other_panel/black_btn").local_position();
    Instance = this;
    lua_script_ = true;
    page_text_ = {ScriptText("ZonePanel_001"), ScriptText("ZonePanel_002"), ScriptText("ZonePanel_003")};
    GUIRoot::UIEffect(object(), 0);
    GUIRoot::ShowGUI("BackPanel", {static_cast<int>(BackPanel::kNameOnly)});
    // The row is a model for InitHistoryPanel to clone, so it stays hidden and each clone is
    // switched on by itself.
    Child("history_panel/record_res").SetActive(false);
    achieve_view_pos = Child("achieve_panel/achieve_view").local_position();

    // The order of the children decides the page: the first tab that is not "bg" gets index 0 and
    // so opens kHome. Counting the background as a tab would shift every page by one, and a fourth
    // tab would run past the three texts in `page_text_`.
    for (const Ref<Object>& tab : Child("left_panel").children()) {
        if (tab->name() == "bg") continue;
        page_btn_.push_back(tab);
        OnClick(tab, &ZonePanel::Click);
    }
    for (const char* button :
         {"home_panel/self_panel/alter_avatar_btn", "home_panel/self_panel/alter_name_btn",
          "home_panel/self_panel/alter_data_btn"})
        OnClick(button, &ZonePanel::Click);
    // Pulling the list past its end redraws it from the records already held; no request goes out.
    // Passing false keeps InitHistoryPanel from treating this as a page change.
    OnDragFinished("history_panel/record_view", [this] {
        ScrollView& view = Get<ScrollView>("history_panel/record_view");
        if (view.ConstrainOffset().y >= kPulledPastEnd) return;
        view.StopSpring();
        InitHistoryPanel(false);
    });
    OnClick("achieve_detail/bg", &ZonePanel::Click);
    OnClick("tag_detail/tag_close", &ZonePanel::Click);
    for (const char* view : {"home_panel", "history_panel", "name_panel", "achieve_panel", "data_panel",
                             "achieve_detail", "tag_detail"})
        SetActive(view, false);

    OnMessage(BackPanel::kBackMessage, &ZonePanel::Back);
    OnMessage(BackPanel::kRechargeMessage, [] {});
    OnMessage("team_join_msg", [] { GUIRoot::HideGUI("ZonePanel", true); });
    OnReply(opclient_t::SMSG_CHANGE_NAME, &ZonePanel::SMSG_CHANGE_NAME);
    OnReply(opclient_t::SMSG_MODIFY_DATA, &ZonePanel::SMSG_MODIFY_DATA);
    OnReply(opclient_t::SMSG_INFOMATION, &ZonePanel::SMSG_INFOMATION);
}

// Copies the player and each record into shared objects of their own, so the parameters stay valid
// after the reply is gone.
Params ZonePanel::LookedUp(const protocol::game::smsg_player_look& reply) {
    self::BattleHistory history;
    for (const kez::battle_his_t& record : reply.battle_his())
        history.push_back(std::make_shared<kez::battle_his_t>(record));
    return {std::make_shared<kez::player_t>(reply.player()), std::move(history)};
}

// Every argument is optional, and one that is absent leaves the earlier value in place. The page
// is opened last, when all the values are stored, and not without a player, since the home page
// dereferences it at once.
void ZonePanel::OnParam(const Params& param) {
    if (param.Has(0)) player = param.Get<std::shared_ptr<kez::player_t>>(0);
    if (param.Has(1)) battle_results = self::rank_battle_result(param.Get<self::BattleHistory>(1));
    if (param.Has(2)) open_mode_ = param.Get<int>(2);
    if (player) SelectPage(kHome);
}

// Clearing `lua_script_` makes alive() false although Instance stays set, which turns later calls
// to the static functions into no-ops. The mode falls back to kFromHall, so a reopening that
// passes no mode returns to the hall.
void ZonePanel::OnDestroy() {
    lua_script_ = false;
    player.reset();
    battle_results.clear();
    page_btn_.clear();
    open_mode_ = kFromHall;
    player_sex_ = 0;
    player_name_.clear();
    region_list.clear();
    region_num = select_region_id = 0;
    region_obj.clear();
}

// Puts the block button back beside the friend button and shows it, since it may have been hidden
// or moved into the friend button's place.
void ZonePanel::AddFriend() {
    if (!alive()) return;
    Object& block = Instance->Child("home_panel/other_panel/black_btn");
    block.SetLocalPosition(Instance->block_beside_add_);
    block.SetActive(true);
}

// The guid is compared because the profile on screen may by now belong to someone else, whose
// buttons must not change. On a match the block button takes over the friend button's place, the
// same layout that InitHomePanel gives a friend.
void ZonePanel::AddFriendEnd(uint64_t guid) {
    if (!alive() || !Instance->player || Instance->player->guid() != guid) return;
    Object& add = Instance->Child("home_panel/other_panel/friend_btn");
    Object& block = Instance->Child("home_panel/other_panel/black_btn");
    block.SetLocalPosition(add.local_position());
    add.SetActive(false);
    block.SetActive(true);
}

// The counterpart for a blocked player: the block button goes and the friend button returns.
void ZonePanel::SMSG_SOCIAL_BLACK() {
    if (!alive()) return;
    Instance->SetActive("home_panel/other_panel/black_btn", false);
    Instance->SetActive("home_panel/other_panel/friend_btn", true);
}

// One handler serves the tabs, the home page buttons and the closing areas of the overlays, and
// tells them apart by object name. Renaming an object in the template therefore disconnects it
// silently, as an unknown name does nothing.
void ZonePanel::Click(Object& button) {
    const std::string& name = button.name();
    if (name == "home_btn") return SelectPage(kHome);
    if (name == "achiv_btn") return SelectPage(kAchievements);
    if (name == "history_btn") return SelectPage(kHistory);
    if (name == "alter_avatar_btn") {
        // The editor reopens the profile, which must still lead back where it came from.
        const int mode = open_mode_;
        CloseSelf();
        GUIRoot::ShowGUI("AvatarPanel", {mode});
        return;
    }
    if (name == "alter_name_btn") return OpenNamePanel();
    if (name == "alter_data_btn") return OpenEditPage();
    if (name == "friend_btn") return NoticePanel::Instance->InitAddPanel(player->guid());
    if (name == "black_btn") return FriendPanel::AddPlayerBlack(*player);
    if (name == "bg") return SetActive("achieve_detail", false);
    if (name == "tag_close") return SetActive("tag_detail", false);
}

void ZonePanel::TagDetail() {
    GUIRoot::UIEffectScalePos(Child("tag_detail/main_panel"), true, GUIRoot::kBounce);
    SetActive("tag_detail", true);
}

// The object's name is the achievement id in digits, so an object named "12" opens row 12. An id
// without a row leaves the overlay as it was.
void ZonePanel::SelectAchieve(Object& obj) {
    const t_achievement* row = Config::get_t_achievement(engine::ParseNumber<int>(obj.name()));
    if (!row) return;
    Object& card = Child("achieve_detail/main_panel");
    IconPanel::SetIcon(card.Get<Sprite>("icon"), row->icon);
    card.Get<Label>("name").SetText(row->name);
    card.Get<Label>("desc").SetText(row->desc);
    GUIRoot::UIEffectScalePos(card, true, GUIRoot::kBounce);
    SetActive("achieve_detail", true);
}

// Hides all three pages first and leaves it to the chosen Init function to show its own. `page` is
// also the index into `page_btn_`, so the Page values must follow the order of the tabs.
void ZonePanel::SelectPage(int page) {
    for (const char* each : kPages) SetActive(each, false);
    for (int i = 0; i < std::ssize(page_btn_); ++i) {
        const bool chosen = i == page;
        page_btn_[i]->Child("highlight").SetActive(chosen);
        SetText(page_btn_[i]->Child("Label"), (chosen ? "[E8FCFF]" : "[7E90A4]") + page_text_.at(i));
    }
    if (page == kHome) InitHomePanel();
    if (page == kAchievements) InitAchievePanel();
    if (page == kHistory) InitHistoryPanel(true);
}

// Rebuilds the whole page, and also serves the edit replies as their refresh. Both button groups
// are hidden at the start, and the end shows one of them, depending on whose profile it is.
void ZonePanel::InitHomePanel() {
    SetActive("history_panel", false);
    Object& home = Child("home_panel");
    SetActive(home.Child("self_panel"), false);
    SetActive(home.Child("other_panel"), false);
    friend_btn = home.Child("other_panel/friend_btn");
    black_btn = home.Child("other_panel/black_btn");
    // A new sign-in replaces the store's record, which edits then go to.
    if (player->guid() == self::player->guid()) player = self::player;
    // Bound after the swap above; a reference taken earlier would still point at the replaced
    // record.
    kez::player_t& shown = *player;

    AvaIconPanel::Instance->ModifyAvatar(home.Child("data_panel/avatar_inf"), shown.avatar_on(), "",
                                         shown.toukuang_on(), shown.sex());
    SetText(home.Child("data_panel/lv"), std::to_string(shown.level()));
    Label& name = home.Get<Label>("data_panel/name");
    name.SetText(shown.name());
    IconPanel::InitVipLabel(name, NoticePanel::GetVipNameColor(shown));

    Object& cups = home.Child("rank_panel/cup_panel");
    // A best cup without a row in the table leaves the label untouched.
    if (const t_cup* best = Config::get_t_cup(shown.max_cup())) {
        Label& last = cups.Get<Label>("last_cup_num");
        last.SetText(best->name);
        IconPanel::InitCupLabel(best->dai_icon, last);
    }
    // The badge is a new object on each visit, so the one from the last visit is found by its name
    // and removed; otherwise badges would pile up. The name is given again below for the next
    // time.
    if (const Ref<Object> old = cups.Find("cur_cup")) old->Destroy();
    Object& badge = IconPanel::Instance->GetCup(shown.cup(), false, false, false);
    Attach(badge, cups);
    badge.SetLocalPosition(cups.Child("cur_cup_at").local_position());
    badge.SetName("cur_cup");
    badge.SetActive(true);

    // Anything below one becomes zero in the record itself, not just on screen; for the own
    // profile that is the store's record.
    if (shown.battle_gold() < 1) shown.set_battle_gold(0);
    SetText(
        home.Child("rank_panel/add_panel/battle_gold"),
        fmt::format("[FFFFFF]{}[-]  {}{}/{}", ScriptText("ZonePanel_004"), self::font_color.at(kGoldColour),
                    shown.battle_gold(), self::get_out_attr(kBattleGoldAttr)));
    // Ids below one all use row 0, so -1 and 0 show the same icon.
    if (const t_region* region = Config::get_t_foregion(shown.region_id() < 1 ? 0 : shown.region_id()))
        IconPanel::SetIcon(home.Get<Sprite>("data_panel/area"), region->icon);

    SetText(home.Child("rank_panel/total_panel/role_num"), std::to_string(shown.role_guid_size()));
    SetText(home.Child("rank_panel/total_panel/avatar_num"), std::to_string(shown.avatar_size()));
    SetText(home.Child("rank_panel/total_panel/toukuang_num"), std::to_string(shown.toukuang_size()));
    SetText(home.Child("rank_panel/total_panel/battle_num"), std::to_string(shown.battle_num()));

    const t_exp* level = Config::get_t_exp(shown.level());
    std::string bonuses;
    // A level without a row and a level without bonuses get the same substitute text.
    if (!level || level->level_add.empty()) {
        bonuses = ScriptText("ZonePanel_006");
    } else {
        std::vector<std::string> lines;
        for (const fQua& bonus : level->level_add) {
            // Only bonuses of this type get a line. A description "+{N1}" with a param3 of 5
            // becomes "+5", and a bonus without a table row is passed over.
            if (bonus.type != kBonusWithText) continue;
            if (const tdic_attr* row = Config::get_t_acc_add(bonus.type, bonus.param1))
                lines.push_back(TimeUtil::string_replace(row->desc, "{N1}", std::to_string(bonus.param3)));
        }
        // The line break goes before every line but the first, so the text neither starts nor ends
        // with an empty line.
        for (const std::string& line : lines) bonuses += (bonuses.empty() ? "" : "\n") + line;
    }
    SetText(home.Child("rank_panel/add_panel/level_add"), bonuses);

    // Guids are compared, not pointers, as a looked-up copy of the own player is a different
    // object. A friend has no friend button, so the block button moves into the gap; a blocked
    // player has no block button.
    if (shown.guid() != self::player->guid()) {
        const int relation = self::social_type(shown.guid());
        if (relation == self::kFriendList) {
            black_btn->SetLocalPosition(friend_btn->local_position());
            friend_btn->SetActive(false);
        } else if (relation == self::kBlackList) {
            black_btn->SetActive(false);
        }
        SetText(home.Child("other_panel/signature/Label"),
                shown.infomation().empty() ? ScriptText("ZonePanel_007") : shown.infomation());
        SetActive(home.Child("other_panel"), true);
        OnClick(friend_btn, &ZonePanel::Click);
        OnClick(black_btn, &ZonePanel::Click);
    } else {
        TextInput& signature = home.Get<TextInput>("self_panel/signature");
        signature.SetValue(shown.infomation());
        OnSubmit(signature, &ZonePanel::OnSignatureSubmit);
        SetActive(home.Child("self_panel"), true);
    }
    home.SetActive(true);
}

// With `is_delete` true this is a page change, which hides the home page and stops the list's
// spring; false redraws the list in place. Rows are kept in `HistoryListObj` and reused.
void ZonePanel::InitHistoryPanel(bool is_delete) {
    Object& page = Child("history_panel");
    SetActive(page.Child("empty_tip"), false);
    // All rows are hidden first because the history may have shrunk: with eight rows and five
    // records, the last three must stay out of sight.
    for (const Ref<Object>& row : HistoryListObj) row->SetActive(false);
    ScrollView& view = page.Get<ScrollView>("record_view");
    if (is_delete) {
        SetActive("home_panel", false);
        view.StopSpring();
    }
    page.SetActive(true);
    if (battle_results.empty()) return SetActive(page.Child("empty_tip"), true);

    Object& content = page.Child("record_view/content");
    const uint64_t now = TimerManager::now();
    for (size_t i = 0; i < battle_results.size(); ++i) {
        const kez::battle_his_t& record = *battle_results[i];
        // Clones a row only when the kept ones run out. With five rows and eight records, indices
        // 0 to 4 reuse rows and 5 to 7 each add one, so the size never falls behind `i`.
        if (i == HistoryListObj.size()) HistoryListObj.emplace_back(page.Child("record_res").Clone(content));
        Object& row = *HistoryListObj[i];
        row.SetLocalPosition({});
        row.SetLocalScale(Vec3(1));
        // A reused row may still show another record's kind of result, so all three are switched
        // off before one is chosen.
        for (const char* part : {"result", "rank_icon", "rank"}) row.Child(part).SetActive(false);
        if (Config::get_t_role(record.role_id())) {
            // A team battle shows a win for rank 1 and a loss for anything else. Otherwise ranks 1
            // to 3 get a medal sprite, and the rest, such as 0 or 4, are written as numbers.
            if (record.type() == kTeamMode) {
                row.Child("result").SetActive(true);
                row.Get<Sprite>("result").SetSprite(record.rank() == 1 ? "lszj_win" : "lszj_lose");
            } else if (record.rank() >= 1 && record.rank() <= std::ssize(kRankSprites)) {
                row.Child("rank_icon").SetActive(true);
                row.Get<Sprite>("rank_icon").SetSprite(kRankSprites[record.rank() - 1]);
            } else {
                row.Child("rank").SetActive(true);
                SetText(row.Child("rank"), std::to_string(record.rank()));
            }
            SetText(row.Child("kill"), std::to_string(record.sha()));
            SetText(row.Child("death"), std::to_string(record.die()));
            std::string score = std::to_string(record.score());
            // A change of zero adds no second line to the score. If the resource row is missing,
            // the number stands without its name.
            if (record.winlose() != 0) {
                const tdic_resource* points = Config::get_t_resource(kTokenPoints);
                score +=
                    fmt::format("\n{}{}", self::getNumRate(record.winlose()), points ? points->name : "");
            }
            SetText(row.Child("score"), score);
        } else {
            // A record whose role is not in the tables gets the same substitute text in all four
            // fields, while time and mode are still filled in below.
            row.Child("rank").SetActive(true);
            for (const char* part : {"rank", "kill", "death", "score"})
                SetText(row.Child(part), ScriptText("ZonePanel_008"));
        }
        // A record from the future, by a clock that differs, is just over.
        SetText(row.Child("time"), TimeUtil::count_time_delta(now > record.time() ? now - record.time() : 0));
        // Team battles add a second line in brackets, chosen by whether a ticket was used; an
        // unknown mode leaves the label as it is.
        if (const tdic_mode* mode = Config::get_tdic_mode(record.type())) {
            SetText(row.Child("mode"),
                    record.type() == kTeamMode
                        ? fmt::format("{}\n({})", mode->name1,
                                      Config::get_t_ui_string(record.ticket() > 0 ? "BattlePanel_173"
                                                                                  : "BattlePanel_172"))
                        : mode->name1);
        }
        // A trace of the row, not a problem: the terminal is spared it.
        Log::Write(engine::LogLevel::kRoutineError,
                   fmt::format("battle_result.achieve:{}", record.achieve()));
        row.SetActive(true);
    }
    // Laid out once, after the loop, when every row in use exists and is active.
    content.Get<Grid>().Reposition();
}

void ZonePanel::InitAchievePanel() {
    Object& page = Child("achieve_panel");
    SetActive(page.Child("empty_tip"), false);
    Object& view = page.Child("achieve_view");
    // The view is emptied, rewound and put back at the position saved in OnInit, so scrolling from
    // an earlier visit does not carry over.
    view.DestroyChildren();
    view.Get<ScrollView>().Rewind();
    view.SetLocalPosition(achieve_view_pos);
    if (player->achieve_reward().empty()) SetActive(page.Child("empty_tip"), true);
    SetText(page.Child("Label"), ScriptText("ZonePanel_009") + std::to_string(GetCurrentAchieveLevel()));
    page.SetActive(true);
}

// Goes through all ids and keeps the last one whose total is reached, skipping gaps in the table.
// With totals of 0, 50 and 120 for ids 1 to 3, 70 points give level 2. Without any match the level
// is 1.
int ZonePanel::GetCurrentAchieveLevel() const {
    int level = 1;
    for (int id = 1; id <= Config::max_achieve_level; ++id) {
        const tdic_achievement_reward* row = Config::get_t_achievement_reward(id);
        if (row && player->achieve_point() >= row->total_point) level = id;
    }
    return level;
}

bool ZonePanel::IsComplete(int achieve_id) const {
    return std::ranges::count(player->achieve_reward(), achieve_id) > 0;
}

// The mode is copied before hiding because OnDestroy resets `open_mode_`. The back bar is hidden
// only on the way to the hall, and any mode other than hall or ranks leads to the friend panel.
void ZonePanel::Back() {
    const int mode = open_mode_;
    GUIRoot::HideGUI("ZonePanel", true);
    if (mode == kFromHall) {
        GUIRoot::HideGUI("BackPanel", true);
        GUIRoot::ShowGUI("HallPanel", {});
    } else if (mode == kFromRanks) {
        GUIRoot::ShowGUI("RankPanel", {});
    } else {
        GUIRoot::ShowGUI("FriendPanel", {});
    }
}

}  // namespace game
