/*
 * Shows one cup tier at a time and slides between tiers. InitCupInf fills the texts, rewards and
 * arrows for a cup row, and makes a badge itself if none is up yet. SwitchPage makes the
 * neighbouring tier's badge, has InitCupInf fill the page, then slides the old badge out and the
 * new one in. While is_show is set by a slide, further switches are ignored; a timer clears it. A
 * second timer under the same name keeps the time to the weekly reset current.
 */
#include "game/lobby/profile/cup_panel.h"

#include <algorithm>

#include "game/data/self.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"
#include "game/lobby/widgets/reward_icons.h"
#include "game/net/proto/records/player.pb.h"
#include "game/shell/date_time.h"
#include "game/shell/server_clock.h"

namespace game {
namespace {

constexpr const char* kTimer = "CupPanel";
constexpr float kRefreshSeconds = 60;
constexpr int kTimeUnits = 2;
// Must outlast kSlideSeconds, or the old badge would vanish in mid-slide.
constexpr float kOldBadgeLife = 1;

}  // namespace

// Gives 0 when the player's cup has no row.
int CupPanel::PlayerTier() {
    const t_cup* row = Config::get_t_cup(self::player->cup());
    return row ? row->duan : 0;
}

void CupPanel::OnInit() {
    main_panel = Child("main_panel");
    cup_view = main_panel->Child("cup_view");
    badge_at_ = main_panel->Child("badge_at");
    time_label = main_panel->Get<Label>("time");
    arrow_left = main_panel->Child("left_arrow");
    arrow_right = main_panel->Child("right_arrow");
    cur_tip = main_panel->Child("cur_tip");
    reward_root = main_panel->Child("reward_root");
    for (const Ref<Object>& button : {Ref<Object>(main_panel->Child("close_btn")), arrow_left, arrow_right})
        OnClick(button, &CupPanel::Click);
    OnMessage("team_join_msg", &CupPanel::TeamJoin);
    // Hidden until InitCupInf has filled it; without a row for the cup it stays hidden.
    main_panel->SetActive(false);
    InitCupInf(self::player->cup());
    cur_cup_id_ = PlayerTier();
    GUIRoot::UIEffectScalePos(*main_panel, true, GUIRoot::kBounce);
    Refresh();
    AddRepeatTimer(kTimer, &CupPanel::Refresh, kRefreshSeconds, kRefreshSeconds);
}

void CupPanel::OnDestroy() {
    is_show = false;
    cur_cup_id_ = 0;
    cur_show_cup = nullptr;
    // The repeating refresh and the slide's one-shot timer share a name but are removed
    // separately.
    RemoveRepeatTimer(kTimer);
    RemoveTimer(kTimer);
}

// Takes font size and scale from the template's resting badge. Placing the badge and making it
// visible is left to the caller.
Object& CupPanel::MakeBadge(int id, bool shown) {
    Object& badge = IconPanel::Instance->GetCup(id, shown, true, false);
    badge.Get<Label>("name").SetFontSize(badge_at_->Get<Label>("name").font_size());
    badge.SetParent(cup_view);
    badge.SetLocalScale(badge_at_->local_scale());
    return badge;
}

void CupPanel::InitCupInf(int id) {
    const t_cup* cup = Config::get_t_cup(id);
    if (!cup) return;
    // True on the first fill. SwitchPage has already put its own badge here, so no second one is
    // made.
    if (!cur_show_cup) {
        Object& badge = MakeBadge(id, false);
        badge.SetLocalPosition(badge_at_->local_position());
        badge.SetActive(true);
        cur_show_cup = &badge;
    }
    cur_tip->SetActive(cup->duan == PlayerTier());

    // Icons are reused from tier to tier. With three in the list, a tier of two rewards refills
    // two and leaves the third hidden, while a tier of four adds one. Rewards without a row take
    // no place.
    for (const Ref<Object>& icon : RewardListObj) icon->SetActive(false);
    size_t shown = 0;
    for (const Rds& reward : cup->rewards) {
        const tdic_reward* row = Config::get_t_reward(reward.type, reward.value1);
        if (!row) continue;
        Ref<Object> icon;
        if (shown < RewardListObj.size()) {
            icon = IconPanel::Instance->GetIcon(*RewardListObj[shown], "reward_res", {}, row->icon,
                                                row->color, ShownCount(reward));
        } else {
            icon = IconPanel::Instance->GetIcon("reward_res", {}, row->icon, row->color, ShownCount(reward));
            RewardListObj.push_back(icon);
        }
        const Ref<Object> picture = icon->Find("icon");
        (picture ? *picture : icon->child(0)).SetName(DetailKey(reward.type, row->id));
        icon->SetParent(reward_root);
        icon->SetLocalScale(Vec3(1));
        icon->SetActive(true);
        ++shown;
    }
    reward_root->Get<Grid>().Reposition();

    // A rule for losing a cup holds the rule for winning one.
    const std::string win = Config::Format(ScriptText("CupPanel_001"), {cup->sb});
    SetText(main_panel->Child("single"),
            cup->jb < 1 ? win : Config::Format(ScriptText("CupPanel_002"), {win, cup->jb}));
    std::string team = cup->tsbnum < 1 ? Config::Format(ScriptText("CupPanel_004"), {cup->tsb})
                                       : Config::Format(ScriptText("CupPanel_003"), {cup->tsb, cup->tsbnum});
    // Wraps the team text built so far, so the losing rule contains the winning one, as in the
    // single text.
    if (cup->tjb >= 1) team = Config::Format(ScriptText("CupPanel_005"), {team, cup->tjb});
    SetText(main_panel->Child("team"), team);

    RefreshArrow(cup->duan);
    main_panel->SetActive(true);
}

void CupPanel::Refresh() {
    const auto now = static_cast<std::int64_t>(ServerClock::now());
    // Signed values let the difference go below zero for an overdue reset, which the clamp below
    // relies on.
    const std::int64_t reset = static_cast<std::int64_t>(self::player->last_week_time()) + kWeekMs;
    // A reset that is already due shows no time left rather than a wrapped one.
    time_label->SetText(TimeUtil::count_time_day(std::max<std::int64_t>(0, reset - now), kTimeUnits));
}

void CupPanel::RefreshArrow(int tier) {
    // An arrow shows only where the tier next to this one has a row, so paging stops at both ends.
    arrow_right->SetActive(Config::get_t_cup_lv(tier + 1) != nullptr);
    arrow_left->SetActive(Config::get_t_cup_lv(tier - 1) != nullptr);
}

void CupPanel::Click(Object& widget) {
    const std::string& name = widget.name();
    if (name == "close_btn") return CloseSelf();
    if (name == "left_arrow") return SwitchPage(true);
    if (name == "right_arrow") SwitchPage(false);
}

void CupPanel::SwitchPage(bool is_left) {
    if (is_show) return;
    const int tier = cur_cup_id_ + (is_left ? -1 : 1);
    const t_cup* first = Config::get_t_cup_lv(tier);
    if (!first) return;
    const bool own = tier == PlayerTier();
    // The player's own tier shows the cup they hold; another tier shows the row that the lookup by
    // tier gave.
    const int id = own ? self::player->cup() : first->id;
    Object& badge = MakeBadge(id, !own && tier < PlayerTier());
    // Swapped in before the fill, so that InitCupInf finds a badge even if there was none before.
    const Ref<Object> old = std::exchange(cur_show_cup, &badge);
    InitCupInf(id);

    const Vec3 rest = badge_at_->local_position();
    const float slide = badge_at_->Child("slide_from").local_position().x;
    // If slide_from stands at x = 600, the left arrow brings the new badge in from -600 and sends
    // the old one to 600; the right arrow does the reverse.
    const Vec3 start{is_left ? -slide : slide, rest.y, 0};
    const Vec3 away{-start.x, rest.y, 0};
    badge.SetLocalPosition(start);
    if (old) {
        TweenManager::Add_Tween_Postion(old, kSlideSeconds, old->local_position(), away,
                                        TweenManager::kLinear);
        old->DestroyAfter(kOldBadgeLife);
    }
    TweenManager::Add_Tween_Postion(&badge, kSlideSeconds, start, rest, TweenManager::kLinear);
    badge.SetActive(true);
    cur_cup_id_ = tier;
    AddTimer(kTimer, &CupPanel::EndShow, kSlideSeconds);
    is_show = true;
}

}  // namespace game
