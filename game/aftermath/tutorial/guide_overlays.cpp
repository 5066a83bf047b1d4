/*
 * Shows and hides the widgets that the tutorial lays over the battle display. The constructor
 * looks up the panels once, and the methods then switch them, so a state lasts until another call
 * changes it. A task's count and a countdown's seconds are written to the same label, and each
 * overwrites the other.
 */
#include "game/aftermath/tutorial/guide_overlays.h"

#include <fmt/format.h>

#include <array>

#include "game/battle_view/hud/battle_panel.h"
#include "game/shell/nav_util_ui.h"
#include "game/shell/resource_manager.h"

namespace game {
namespace {

enum DialogType { kContinue = 0, kTask = 1, kContinueOnly = 2, kCountedTask = 3, kAchievement = 6 };

constexpr std::array kContinueWidgets = {"skip_step", "down_label", "mt"};
constexpr std::array kSkillMasks = {"bottomright/skill_mask", "bottomright/skill_mask_2",
                                    "bottomright/skill_mask_3"};
constexpr char kSnowmanUsedMask[] = "bottomright/skill_mask_4";
constexpr std::array kWheels = {"bottomleft/move", "bottomright/attack", "bottomright/jskill",
                                "bottomright/jskill_2"};

}  // namespace

GuideOverlays::GuideOverlays(BattlePanel& hud)
    : hud_(hud),
      markers_(hud),
      ui_root_(LuaHelper::GetResManager()->UIRoot()),
      audiosource_(hud.Get<engine::AudioSource>()),
      task_restart_(hud.Child("task_restart")),
      guide_skip_panel_(hud.Child("guide_skip_panel")),
      guide_end_panel_(hud.Child("guide_end_panel")),
      guide_random_area_panel_(hud.Child("guide_mask_panel")),
      guide_title_(guide_random_area_panel_->Get<Label>("guide_title")),
      guide_extra_lb_(guide_random_area_panel_->Get<Label>("count_num")) {
    // It has no handler: conditions read the name that the panel records for every click.
    hud.AddButtonEvent("guide_mask_panel/skip_step", "click");
    hud.AddButtonEvent("guide_end_panel/guide_ok_btn", "click");
}

void GuideOverlays::show_newplay_mask(const std::string& content, int dialog_type) {
    Object& message = *guide_random_area_panel_;
    const bool continues =
        dialog_type == kContinue || dialog_type == kContinueOnly || dialog_type == kAchievement;
    // A type outside the enum, such as 4, leaves the continue widgets as the last message had
    // them.
    if (continues || dialog_type == kTask || dialog_type == kCountedTask) {
        for (const char* name : kContinueWidgets) message.Child(name).SetActive(continues);
    }
    message.Child("achieveLog").SetActive(dialog_type == kAchievement);
    guide_title_->SetText(content);
    guide_title_->object().SetActive(dialog_type != kContinueOnly);
    // Emptied so that a counted task does not open with the number left by an earlier message.
    guide_extra_lb_->SetText("");
    guide_extra_lb_->object().SetActive(dialog_type == kCountedTask);
    message.SetActive(true);
}

void GuideOverlays::hide_newplay_mask() {
    guide_random_area_panel_->SetActive(false);
    guide_title_->object().SetActive(false);
}

void GuideOverlays::DrawCalSum(int current, int limit) {
    guide_extra_lb_->SetText(fmt::format("{}/{}", current, limit));
}

void GuideOverlays::DrawCalTime(int seconds) { guide_extra_lb_->SetText(std::to_string(seconds)); }

void GuideOverlays::ShowRestartTask(Action on_confirm) {
    task_restart_->SetActive(true);
    hud_.OnClick("task_restart/btn", [this, on_confirm] {
        // The prompt is hidden before the callback runs, so a callback that shows it again is not
        // undone.
        task_restart_->SetActive(false);
        on_confirm();
    });
}

// Repeated calls do nothing while the panel is up.
void GuideOverlays::new_player_guide_end() {
    if (guide_end_panel_->active()) return;
    hud_.DisableButtonClickLimit();
    guide_end_panel_->SetActive(true);
}

void GuideOverlays::NewGuidePlaySound(const std::string& name) { NavUtil::PlaySound(*audiosource_, name); }

void GuideOverlays::SetWheelStatus(int pattern) {
    // Three masks give 1 << 3 = 8, so 1 to 7 are patterns. Pattern 5 is binary 101: it shows the
    // first and third masks and hides the second.
    const bool is_pattern = pattern > 0 && pattern < 1 << kSkillMasks.size();
    for (std::size_t bit = 0; bit < kSkillMasks.size(); ++bit)
        hud_.SetActive(kSkillMasks[bit], is_pattern && (pattern >> bit & 1) != 0);
    // A pattern leaves this fourth mask as it is; only a value out of range, such as 0 or 8, hides
    // it.
    if (!is_pattern) hud_.SetActive(kSnowmanUsedMask, false);
}

// Ids run from 1 to 4: 3 gives bottomright/jskill, while 0 and 5 give null.
Ref<Object> GuideOverlays::get_wheel_by_id(int id) const {
    if (id < 1 || id > std::ssize(kWheels)) return nullptr;
    return hud_.Child(kWheels[id - 1]);
}

}  // namespace game
