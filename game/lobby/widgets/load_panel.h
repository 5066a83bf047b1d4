#pragma once

#include <string>

#include "game/shell/prelude.h"

namespace game {

/// The loading screen: `{closes by itself, music}`. Its bar follows the scene load.
class LoadPanel : public BEventListener {
public:
    static inline Ref<LoadPanel> Instance;

    void OnInit() override;
    void OnParam(const Params& param) override;

    /// Lets the screen close once its bar is full, and run `func` just before.
    void close(Action func);
    /// The same for a battle that is ready, which the player now enters.
    void directclose();

private:
    void OnUpdate() override;
    void ShowProgress();
    void OnFull();
    void End();

    Ref<Label> desc_;
    Ref<ProgressBar> pro_slider_;
    Ref<Object> anim_sprite_;  ///< Walks along the bar.

    float progress_ = 0;
    bool autoclose_ = true;
    float end_time_ = 0;      ///< Seconds since the bar filled.
    bool end_state_ = false;  ///< The music has started and `func_` has run.
    Action func_;
    std::string mus_play_end_;
};

}  // namespace game
