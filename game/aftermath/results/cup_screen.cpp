/*
 * Plays on the cup badge what the battle does to it, as a chain of tweens and hud timers. Show
 * places the badge for the cup held before the battle, opens the panel and starts a timer;
 * InitCupPanel then writes the verdict, and RefreshCupShow picks one animation from the CupMove. A
 * won star and a tier gain go on through a second timer and end in DuanUp. All the steps share
 * badge_, and while it is empty the panel opens but nothing is played.
 */
#include "game/aftermath/results/cup_screen.h"

#include "engine/scene/animator.h"
#include "game/battle_view/hud/battle_panel.h"
#include "game/data/tables/config.h"
#include "game/lobby/widgets/icon_panel.h"

namespace game {
namespace {

// These names are the keys by which Hide cancels the timers, so a new timer also needs a place in
// the list there.
constexpr char kStartTimer[] = "BattlePanel";
constexpr char kTierTimer[] = "DuanUp";
constexpr char kStarTimer[] = "StarHit";

constexpr float kOpenSeconds = 0.2f;
// Longer than kOpenSeconds, so the panel stands at full size for 0.1 s before the verdict appears.
constexpr float kStartDelay = 0.3f;
constexpr float kSlideSeconds = 0.4f;
constexpr float kHoverSeconds = 0.6f;
constexpr float kFlightSeconds = 0.6f;
constexpr float kShatterSeconds = 1;
constexpr float kShakeSeconds = 0.5f;

/// Where the template rests a badge, and how far off the next tier's comes in.
Vec3 BadgePlace(const Object& view) { return view.Child("badge_place").local_position(); }
Vec3 TierStep(const Object& view) {
    return view.Child("next_tier_place").local_position() - BadgePlace(view);
}

/// Moves `leaving` away from `place` by `-step`, while `coming` follows it there.
void Replace(Object& leaving, Object& coming, const Vec3& place, const Vec3& step) {
    // With place 0 and step 300, the leaving object goes from 0 to -300 while the coming one goes
    // from 300 to 0. A negated step mirrors both movements.
    TweenManager::Add_Tween_Postion(leaving, kSlideSeconds, place, place - step);
    TweenManager::Add_Tween_Postion(coming, kSlideSeconds, place + step, place);
}

void SetAnimated(const Object& star, bool animated) {
    if (const auto animator = star.GetComponent<engine::Animator>()) animator->SetEnabled(animated);
}

const char* VerdictKey(CupMove move) {
    switch (move) {
        case CupMove::kWinStar:
        case CupMove::kLevelUp:
            return "result_star_won";
        case CupMove::kLoseStar:
        case CupMove::kLevelDown:
            return "result_star_lost";
        case CupMove::kTierUp:
            return "result_tier_up";
        case CupMove::kTierDown:
            return "result_tier_down";
        case CupMove::kStay:
            // A cup that stays leaves the switch and gets the key below it.
            break;
    }
    return "result_cup_kept";
}

}  // namespace

// The outcome is kept by reference and read again when the timers fire, so it has to outlive this
// screen.
CupScreen::CupScreen(BattlePanel& hud, const BattleOutcome& outcome)
    : hud_(hud),
      outcome_(outcome),
      cup_panel_(hud.Child("cup_panel")),
      main_panel_(hud.Child("cup_panel/main_panel")) {
    hud.OnClick("cup_panel/bg", &BattlePanel::InitDetailPanel);
    hud.OnClick("cup_panel/main_panel/Anchor_b/share_btn", &BattlePanel::Share);
}

void CupScreen::Show() {
    if (outcome_.own) SetPlayerCup(outcome_.own->player.cup);
    TweenManager::Add_Tween_Scale(main_panel_, kOpenSeconds, Vec3(0), Vec3(1));
    cup_panel_->SetActive(true);
    hud_.AddTimer(
        kStartTimer, [this] { InitCupPanel(); }, kStartDelay);
}

void CupScreen::Hide() {
    // The callbacks hold `this` and work on the panel, so they are cancelled before it is hidden.
    for (const char* timer : {kStartTimer, kTierTimer, kStarTimer}) BattlePanel::RemoveTimer(timer);
    cup_panel_->SetActive(false);
}

Object& CupScreen::AddBadge(int cup) const {
    Object& badge = IconPanel::Instance->GetCup(cup, /*is_show=*/false, /*is_big=*/true, /*is_Ani=*/true);
    Object& view = main_panel_->Child("cup_view");
    return Attach(badge, view, Vec2(BadgePlace(view)));
}

void CupScreen::SetPlayerCup(int cup) {
    if (!Config::get_t_cup(cup)) return;
    badge_ = AddBadge(cup);
    badge_->SetName("pre_cup");
}

void CupScreen::InitCupPanel() {
    // SetPlayerCup makes the badge only for an own finisher whose cup is in the table, so this
    // test also covers the reads of `own` and of the table row further on.
    if (!badge_) return;
    const CupMove move = outcome_.cup_move();
    hud_.SetTextKey(main_panel_->Child("verdict"), VerdictKey(move));
    main_panel_->Child("verdict").SetActive(true);
    RefreshCupShow(move, outcome_.own->player.cup);
}

void CupScreen::RefreshCupShow(CupMove move, int cup) {
    const t_cup& step = *Config::get_t_cup(cup);
    switch (move) {
        case CupMove::kStay:
            break;
        case CupMove::kWinStar:
            // The slots are children named by number. With 2 stars, a win fills slot "3" and a
            // loss empties slot "2".
            WinStar(badge_->Child(std::to_string(step.star + 1)));
            break;
        case CupMove::kLoseStar:
            LoseStar(badge_->Child(std::to_string(step.star)));
            break;
        case CupMove::kTierUp:
            ShowCup(cup, cup + 1);
            // The celebration waits until the new badge has finished sliding in.
            hud_.AddTimer(
                kTierTimer, [this] { DuanUp(); }, kSlideSeconds);
            break;
        case CupMove::kTierDown:
            ShowCup(cup, cup - 1);
            break;
        case CupMove::kLevelUp:
            // The level shown is the cup's distance from its row's id: cup 30 on a row with id 27
            // has level 3, so a win rolls to 4 and a loss to 2.
            TopCupShow(true, cup - step.id + 1);
            break;
        case CupMove::kLevelDown:
            TopCupShow(false, cup - step.id - 1);
            break;
    }
}

void CupScreen::ShowCup(int pre_cup, int next_cup) const {
    const bool is_up = next_cup > pre_cup;
    const Object& view = main_panel_->Child("cup_view");
    Replace(*badge_, AddBadge(next_cup), BadgePlace(view), is_up ? TierStep(view) : -TierStep(view));
    hud_.PlaySound(is_up ? "rankup" : "rankdown");
}

void CupScreen::TopCupShow(bool is_up, int num) const {
    Object& old_level = badge_->Child("lv/lv_view/Label");
    // The clone shares the old label's parent, so both can slide and cross-fade in the same local
    // coordinates.
    Object& new_level = old_level.Clone(old_level.parent());
    new_level.Get<Label>().SetText(std::to_string(num));
    // The next level comes in from where the template keeps it, the one before it from as far the other way.
    const Vec3 step = badge_->Child("lv/lv_view/next_place").local_position();
    Replace(old_level, new_level, Vec3(0), is_up ? step : -step);
    TweenManager::Add_Tween_Alpha(old_level, kSlideSeconds, 1, 0);
    TweenManager::Add_Tween_Alpha(new_level, kSlideSeconds, 0, 1);
    hud_.PlaySound(is_up ? "rankup" : "rankdown");
}

void CupScreen::LoseStar(Object& slot) const {
    slot.Get<Sprite>().SetSprite("star_bg01");
    Object& shards = slot.Child("effect");
    shards.SetActive(true);
    // The shards are the slot's own child, not a clone, so a slot can break once.
    shards.DestroyAfter(kShatterSeconds);
    hud_.PlaySound("bad");
}

void CupScreen::WinStar(Object& slot) {
    Object& star = badge_->Child("star_res").Clone(badge_);
    // StarHit finds the flying star again by this name.
    star.SetName("star_up");
    star.SetLocalScale(Vec3(1));
    star.SetActive(true);
    SetAnimated(star, true);
    // The star hovers for 0.6 s as the tween's delay and then flies for 0.6 s, so the timer below
    // fires at 1.2 s, as it lands.
    TweenManager::Add_Tween_Postion(star, kFlightSeconds, star.local_position(), slot.local_position(),
                                    TweenManager::kEaseInOut, kHoverSeconds);
    hud_.PlaySound("star_fly");
    hud_.AddTimer(
        kStarTimer, [this, slot = Ref<Object>(slot)] { StarHit(*slot); }, kHoverSeconds + kFlightSeconds);
}

void CupScreen::StarHit(const Object& slot) const {
    Object& star = badge_->Child("star_up");
    // The animation stops first, so that the pose taken from the slot is the one that stays.
    SetAnimated(star, false);
    star.SetLocalRotation(slot.local_rotation());
    star.SetLocalScale(Vec3(1));
    hud_.PlaySound("star_hit");
    DuanUp();
}

void CupScreen::DuanUp() const {
    GUIRoot::ShakePanel(kShakeSeconds, *main_panel_);
    main_panel_->Child("effect").SetActive(true);
}

}  // namespace game
