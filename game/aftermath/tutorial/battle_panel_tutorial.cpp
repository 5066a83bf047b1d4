// The display's operations for the tutorial.

#include "game/aftermath/tutorial/guide_overlays.h"
#include "game/battle_view/hud/battle_panel.h"

namespace game {

// GuideActions passes a guide_marker kind as `left`, not a distance. This and the other forwards
// below need guide_ to exist already.
void BattlePanel::set_guide(Object& target, const t_guide_init& gd, int left) {
    guide_->markers().set_guide(target, gd, left);
}
// GuideActions calls this again at each refresh with the item's current position.
void BattlePanel::set_guide_3d(const Vec3& point, const t_guide_init& gd) {
    guide_->markers().set_guide_3d(point, gd);
}
// The id is that of the t_guide_init row that put up the marker.
void BattlePanel::FreeGuide(int action_id) { guide_->markers().Free(action_id); }
void BattlePanel::FreeGuides() { guide_->markers().FreeAll(); }
void BattlePanel::clear_new_guide() { guide_->markers().clear_new_guide(); }

void BattlePanel::show_newplay_mask(const std::string& content, int dialog_type) {
    guide_->show_newplay_mask(content, dialog_type);
}
// Goes straight to the overlays, not to the markers, so FreeGuides does not take its place.
void BattlePanel::hide_newplay_mask() { guide_->hide_newplay_mask(); }
void BattlePanel::DrawCalSum(int current, int limit) { guide_->DrawCalSum(current, limit); }
// GuideConditions passes whole seconds, rounded up, so 0 means that the time has run out.
void BattlePanel::DrawCalTime(int seconds) { guide_->DrawCalTime(seconds); }
void BattlePanel::ShowRestartTask(Action on_confirm) { guide_->ShowRestartTask(std::move(on_confirm)); }
void BattlePanel::new_player_guide_end() { guide_->new_player_guide_end(); }
void BattlePanel::HideGuideSkipPanel() { guide_->HideSkipPanel(); }

void BattlePanel::NewGuidePlaySound(const std::string& name) { guide_->NewGuidePlaySound(name); }
// The guide's conditions poll this to learn when a voice has ended.
bool BattlePanel::IsGuideSpeaking() const { return guide_->IsSpeaking(); }

// Unlike its neighbours, this does not go through guide_.
void BattlePanel::EnableButton(const std::string& names) { EnableButtonClickLimit(names); }
void BattlePanel::SetWheelStatus(int pattern) { guide_->SetWheelStatus(pattern); }
Ref<Object> BattlePanel::get_obj_by_path(const std::string& path) const {
    // GuideActions takes an empty result to mean that the path names no widget.
    return guide_->get_obj_by_path(path);
}
Ref<Object> BattlePanel::get_wheel_by_id(int id) const { return guide_->get_wheel_by_id(id); }

}  // namespace game
