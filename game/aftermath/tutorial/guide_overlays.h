#pragma once

#include <string>

#include "engine/scene/audio_source.h"
#include "game/aftermath/tutorial/guide_markers.h"

namespace game {

/// All that the tutorial lays over the battle's display: its message, markers, prompts and masks.
class GuideOverlays {
public:
    explicit GuideOverlays(BattlePanel& hud);

    GuideMarkers& markers() { return markers_; }

    /// Shows a message. `dialog_type` says whether it waits for a click, counts, or wears the badge.
    void show_newplay_mask(const std::string& content, int dialog_type);
    void hide_newplay_mask();
    void DrawCalSum(int current, int limit);
    void DrawCalTime(int seconds);

    void ShowRestartTask(Action on_confirm);
    void new_player_guide_end();
    void HideSkipPanel() { guide_skip_panel_->SetActive(false); }

    void NewGuidePlaySound(const std::string& name);
    bool IsSpeaking() const { return audiosource_->IsPlaying(); }

    /// 1 to 7: a bit each for the picked-up skill, the sprint and the snowman. Anything else lifts all masks.
    void SetWheelStatus(int pattern);
    /// Empty when there is no such object.
    Ref<Object> get_obj_by_path(const std::string& path) const { return ui_root_->Find(path); }
    /// The sticks, from 1.
    Ref<Object> get_wheel_by_id(int id) const;

private:
    BattlePanel& hud_;
    GuideMarkers markers_;
    Ref<Object> ui_root_;
    Ref<engine::AudioSource> audiosource_;
    Ref<Object> task_restart_;
    Ref<Object> guide_skip_panel_;
    Ref<Object> guide_end_panel_;
    Ref<Object> guide_random_area_panel_;  ///< The message.
    Ref<Label> guide_title_;
    Ref<Label> guide_extra_lb_;  ///< The count.
};

}  // namespace game
