/*
 * Lists portraits or head frames in one shared scroll view, shows the chosen entry's details and
 * asks the server to wear it. SelectPage forgets the choice and fills a list; the fill picks an
 * entry through Select, which records its kind and id before the details are drawn. EquipAvatar
 * works from that record and keeps the id it asked for. The answer handlers book that id on the
 * player and refill the list if its tab is still open, with the choice kept.
 */
#include "game/lobby/profile/avatar_panel.h"

#include <utility>

#include "engine/core/parse_number.h"
#include "engine/core/world.h"

#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/flow/game_tcp.h"
#include "game/lobby/widgets/ava_icon_panel.h"
#include "game/lobby/widgets/back_panel.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/net/prompts.h"
#include "game/net/proto/profile.pb.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/date_time.h"
#include "game/shell/server_clock.h"

namespace game {
namespace {

// Portraits whose role_id is below this are left out of the list.
constexpr int kFirstRoleAvatar = 1000;
// The lock_state of a row that is left out of the lists, whether or not the player owns the entry.
constexpr int kNotOffered = 1;
constexpr int kListFrame = 1;
/// The entries that the VIP cards give while they run: the month card the first, the year card both.
constexpr int kMonthCardEntry = 201;
constexpr int kYearCardEntry = 202;

// The index here is the page number that SelectPage takes, and kTabTexts must keep the same order.
constexpr const char* kTabs[] = {"left_panel/avatar_btn", "left_panel/frame_btn"};
constexpr const char* kTabTexts[] = {"AvatarPanel_005", "AvatarPanel_006"};

/// "AvatarPanel_004" and the whole days left on the card, for an entry that a running card gives.
std::optional<std::string> CardText(int id) {
    const std::uint64_t now = ServerClock::now();
    const kez::player_t& player = *self::player;
    const auto left = [&](std::uint64_t end) {
        // Integer division drops the part of a day: 2.5 days left count as 2, and less than one
        // day counts as 0. The callers below check that the end lies after now, so the unsigned
        // subtraction cannot wrap.
        return ScriptText("AvatarPanel_004") +
               TimeUtil::count_time_day(static_cast<std::int64_t>(end - now) / kDayMs * kDayMs, 1);
    };
    std::optional<std::string> text;
    if (id == kMonthCardEntry && now < player.yue_time()) text = left(player.yue_time());
    // Checked second, so while both cards run the month card's entry shows the year card's time.
    if ((id == kMonthCardEntry || id == kYearCardEntry) && now < player.nian_time())
        text = left(player.nian_time());
    return text;
}

}  // namespace

Vec3 AvatarPanel::GridPosition(int index) const {
    const Grid& grid = grid_->Get<Grid>();
    const Vec3 origin = grid_->local_position();
    // A grid set to no columns counts as one, since the column count divides below.
    const int columns = std::max(grid.columns, 1);
    // With 4 columns, index 0 gives column -1 in row 0, because C++ division rounds towards zero;
    // index 1 gives column 0, index 4 column 3, and index 5 starts row 1 at column 0.
    const int column = (index - 1) % columns, row = (index - 1) / columns;
    return {origin.x + grid.cell.x * static_cast<float>(column),
            origin.y - grid.cell.y * static_cast<float>(row), origin.z};
}

void AvatarPanel::OnInit() {
    GUIRoot::UIEffect(object(), GUIRoot::kFromAbove);
    if (!GUIRoot::HasGUI("BackPanel"))
        GUIRoot::ShowGUI("BackPanel", {static_cast<int>(BackPanel::kNameOnly)});
    view_ = Child("avatar_view");
    // The resting place is read before a list is filled or scrolled, and ClearView depends on it.
    // The view and the grid must both be set before SelectPage at the end, which fills the first
    // list.
    view_pos = view_->local_position();
    view_offset = view_->Get<ui::Panel>().clip_offset();
    grid_ = Child("grid");
    for (const char* tab : kTabs) OnClick(tab, &AvatarPanel::Click);
    OnClick("desc_panel/equip_btn", &AvatarPanel::EquipAvatar);
    OnReply(opclient_t::SMSG_AVATAR_ON, &AvatarPanel::SMSG_AVATAR_ON);
    OnReply(opclient_t::SMSG_TOUKUANG_ON, &AvatarPanel::SMSG_TOUKUANG_ON);
    OnMessage(BackPanel::kBackMessage, &AvatarPanel::Back);
    OnMessage(BackPanel::kRechargeMessage, &AvatarPanel::Recharge);
    OnMessage("team_join_msg", &AvatarPanel::TeamJoin);
    SelectPage(0);
}

void AvatarPanel::OnDestroy() {
    panel_state_ = kNothing;
    select_avatar_id_ = 0;
    pre_select_ava_ = nullptr;
    avatars.clear();
}

void AvatarPanel::OnParam(const Params& param) { profile_mode_ = param.Or<int>(0); }

void AvatarPanel::Back() {
    CloseSelf();
    // Once the back message has been handled: the profile hears it too, and would go on to the hall.
    engine::World::Current().Post([mode = profile_mode_] {
        // The mode was copied into the task, so this does not reach back into the closed panel.
        GUIRoot::ShowGUI("ZonePanel", {self::player, self::battle_results, mode});
    });
}

void AvatarPanel::Click(Object& button) {
    for (int tab = 0; tab < std::ssize(kTabs); ++tab) {
        // Compares the last part of the tab's path, which is the button's own name.
        if (button.name() == Child(kTabs[tab]).name()) return SelectPage(tab);
    }
}

void AvatarPanel::SelectPage(int page) {
    // Everything is hidden and both tabs are dimmed first; the chosen page then turns its own
    // parts back on. A page other than 0 or 1 therefore leaves the views hidden.
    for (const char* view : {"avatar_panel", "frame_panel", "desc_panel"}) SetActive(view, false);
    for (int tab = 0; tab < 2; ++tab) {
        SetActive(Child(kTabs[tab]).Child("highlight"), false);
        SetText(Child(kTabs[tab]).Child("Label"), "[7E90A4]" + ScriptText(kTabTexts[tab]));
    }
    // With no id to match, the fill below settles on the first entry. A refill after a server
    // answer skips this step and so keeps the player's choice.
    select_avatar_id_ = 0;
    pre_select_ava_ = nullptr;
    if (page != 0 && page != 1) return;
    SetTextKey("baseboard/Label", kTabTexts[page]);
    if (page == 0) {
        InitAvatarList();
    } else {
        InitFrameList();
    }
    SetActive(Child(kTabs[page]).Child("highlight"), true);
    SetText(Child(kTabs[page]).Child("Label"), "[E8FCFF]" + ScriptText(kTabTexts[page]));
}

void AvatarPanel::ClearView() {
    if (view_->child_count() > 0) {
        view_->DestroyChildren();
        // The spring is stopped before the view is put back, as one still running could move it
        // away again.
        view_->Get<ScrollView>().StopSpring();
        view_->SetLocalPosition(view_pos);
        view_->Get<ui::Panel>().SetClipOffset(view_offset);
    }
    // The mark belonged to a widget of the old list, so Select must not try to switch it off.
    pre_select_ava_ = nullptr;
}

void AvatarPanel::InitAvatarList() {
    ClearView();
    avatars.clear();
    for (const int id : Config::t_avatar_ids) {
        const t_avatar* row = Config::get_t_avatar(id);
        // Filtering into a list of its own first leaves the grid index below without gaps for the
        // rows left out.
        if (row && row->role_id >= kFirstRoleAvatar && row->lock_state != kNotOffered) avatars.push_back(row);
    }
    Object* chosen = nullptr;
    for (size_t i = 0; i < avatars.size(); ++i) {
        const t_avatar& row = *avatars[i];
        const Ref<Object> widget = AvaIconPanel::Instance->GetAvatar(
            "avatar_res_mask", Bind<Object&>(&AvatarPanel::SelectAvatar), row.id, "", kListFrame);
        widget->SetParent(view_);
        widget->Child("mask").SetActive(!self::has_avatar(row.id));
        Object& avatar = widget->Child("avatar");
        // The name carries the id: Select parses it back when the portrait is tapped.
        avatar.SetName(std::to_string(row.id));
        widget->Child("tip").SetActive(row.id == self::player->avatar_on());
        widget->SetLocalPosition(GridPosition(static_cast<int>(i)));
        widget->SetLocalScale(grid_->local_scale());
        widget->SetActive(true);
        // The first entry is the default and the one already selected replaces it. With ids 5, 8
        // and 9 and 8 selected, the choice goes from 5 to 8 and stays there.
        if (!chosen || row.id == select_avatar_id_) chosen = &avatar;
    }
    // An empty tab leaves nothing to choose.
    if (chosen) SelectAvatar(*chosen);
    SetActive("avatar_panel", true);
}

void AvatarPanel::InitFrameList() {
    ClearView();
    Object& model = Child("frame_panel/frame_res");
    Object* chosen = nullptr;
    int index = 0;
    for (const int id : Config::t_toukuang_ids) {
        const t_toukuang* row = Config::get_t_toukuang(id);
        if (!row || row->lock_state == kNotOffered) continue;
        Object& widget = model.Clone(view_);
        widget.SetName(std::to_string(id));
        IconPanel::SetIcon(widget.Get<Sprite>(), row->icon);
        widget.Child("lock").SetActive(!self::has_toukuang(id));
        widget.Child("tip").SetActive(id == self::player->toukuang_on());
        OnClick(widget, &AvatarPanel::SelectFrame);
        // The index moves on only for rows that got past the filter, so skipped ones leave no hole
        // in the grid.
        widget.SetLocalPosition(GridPosition(index++));
        widget.SetLocalScale(grid_->local_scale());
        widget.SetActive(true);
        if (!chosen || id == select_avatar_id_) chosen = &widget;
    }
    if (chosen) SelectFrame(*chosen);
    SetActive("frame_panel", true);
}

// The tapped object is the picture inside the widget, while the mark hangs on the widget itself,
// hence the parent. A frame's widget is both at once.
void AvatarPanel::SelectAvatar(Object& clicked) { Select(*clicked.parent(), clicked, kAvatar); }

void AvatarPanel::SelectFrame(Object& clicked) { Select(clicked, clicked, kFrame); }

void AvatarPanel::Select(Object& mark_holder, Object& clicked, State state) {
    // The old mark goes off before the new one comes on, so tapping the selected entry again
    // leaves it marked.
    if (pre_select_ava_) pre_select_ava_->SetActive(false);
    pre_select_ava_ = &mark_holder.Child("select");
    pre_select_ava_->SetActive(true);
    // Must be set before the details are filled, because FillDetail reads it to decide between the
    // portrait's icon and the frame's.
    panel_state_ = state;
    select_avatar_id_ = engine::ParseNumber<int>(clicked.name());
    if (state == kAvatar) {
        if (const t_avatar* row = Config::get_t_avatar(select_avatar_id_)) InitDetailPanel(*row);
    } else if (const t_toukuang* row = Config::get_t_toukuang(select_avatar_id_)) {
        InitDetailPanel_2(*row);
    }
}

void AvatarPanel::InitDetailPanel(const t_avatar& row) {
    FillDetail(row, self::has_avatar(row.id), row.id == self::player->avatar_on());
}

void AvatarPanel::InitDetailPanel_2(const t_toukuang& row) {
    FillDetail(row, self::has_toukuang(row.id), row.id == self::player->toukuang_on());
}

// Draws the details for both kinds. The button starts out grey and the way-to-get text empty, so
// that nothing remains from the entry shown before; the state then adds what applies. Greying
// changes the sprite alone: a tap still reaches EquipAvatar, which answers with a notice.
void AvatarPanel::FillDetail(const tdic_reward& row, bool owned, bool worn) {
    Object& detail = Child("desc_panel");
    const bool avatar = panel_state_ == kAvatar;
    detail.Child("avatar_icon").SetActive(avatar);
    detail.Child("frame_icon").SetActive(!avatar);
    // Being worn counts only for an owned entry; one that is worn but not owned shows as locked.
    const int state = owned ? (worn ? kWorn : kOwned) : kLocked;
    Object& button = detail.Child("equip_btn");
    button.Get<Sprite>().SetSprite("b1_gray");
    SetText(detail.Child("gain_desc"), "");
    if (state == kWorn) SetTextKey(button.Child("Label"), "AvatarPanel_001");
    if (state == kLocked) {
        SetTextKey(button.Child("Label"), "AvatarPanel_002");
        SetText(detail.Child("gain_desc"), row.desc2);
    }
    if (state == kOwned) {
        SetTextKey(button.Child("Label"), "AvatarPanel_003");
        button.Get<Sprite>().SetSprite("b1");
    }
    // Written after the locked text, so a running card's remaining days replace it.
    if (const std::optional<std::string> card = CardText(row.id)) SetText(detail.Child("gain_desc"), *card);
    SetText(detail.Child("desc"), row.desc1);
    const Ref<Label> name = detail.Get<Label>("name");
    name->SetText(row.name);
    IconPanel::InitQualityLabel(name, row.color);
    IconPanel::SetIcon(detail.Get<Sprite>(avatar ? "avatar_icon" : "frame_icon"), row.icon);
    detail.SetActive(true);
}

// Sends nothing for an entry that is not owned or is already worn, and nothing before a first
// selection, when the state is still kNothing. The id is stored before sending, since the answer
// handler takes it from there.
void AvatarPanel::EquipAvatar() {
    if (panel_state_ == kFrame) {
        if (!self::has_toukuang(select_avatar_id_)) return prompts::ShowNoticeKey("AvatarPanel_009");
        if (select_avatar_id_ == self::player->toukuang_on())
            return prompts::ShowNoticeKey("AvatarPanel_008");
        protocol::game::cmsg_toukuang_on request;
        request.set_id(select_avatar_id_);
        frame_asked_ = select_avatar_id_;
        GameTcp::Send(opclient_t::CMSG_TOUKUANG_ON, request, {opclient_t::SMSG_TOUKUANG_ON});
    } else if (panel_state_ == kAvatar) {
        if (!self::has_avatar(select_avatar_id_)) return prompts::ShowNoticeKey("AvatarPanel_007");
        if (select_avatar_id_ == self::player->avatar_on()) return prompts::ShowNoticeKey("AvatarPanel_006");
        protocol::game::cmsg_avatar_on request;
        request.set_id(select_avatar_id_);
        avatar_asked_ = select_avatar_id_;
        GameTcp::Send(opclient_t::CMSG_AVATAR_ON, request, {opclient_t::SMSG_AVATAR_ON});
    }
}

void AvatarPanel::SMSG_AVATAR_ON() {
    // Taking the id also empties the field, so a further answer without a new request changes
    // nothing.
    const std::optional<int> id = std::exchange(avatar_asked_, std::nullopt);
    if (!id || !self::has_avatar(*id)) return;
    self::player->set_avatar_on(*id);
    // The refill moves the worn tip and the button's state. It is skipped on the frames' tab,
    // because both lists share one view and the portraits would replace the frames there.
    if (panel_state_ == kAvatar) InitAvatarList();
}

void AvatarPanel::SMSG_TOUKUANG_ON() {
    const std::optional<int> id = std::exchange(frame_asked_, std::nullopt);
    if (!id || !self::has_toukuang(*id)) return;
    self::player->set_toukuang_on(*id);
    if (panel_state_ == kFrame) InitFrameList();
}

}  // namespace game
