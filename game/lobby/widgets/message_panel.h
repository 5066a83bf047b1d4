#pragma once

#include "game/shell/prelude.h"

namespace game {

/// The toast: `{text}`. It fades away by itself, and a new one takes its place.
class MessagePanel : public BEventListener {
public:
    void OnInit() override;
    void OnParam(const Params& param) override;

private:
    void OnUpdate() override;

    float time_ = 0;         ///< Seconds left.
    float least_width_ = 0;  ///< The board's in the template, which a longer text widens.
};

}  // namespace game
