#pragma once

#include "game/shell/prelude.h"

namespace game {

/// The toast: `{text}`. It fades away by itself, and a new one takes its place.
class MessagePanel : public BEventListener {
public:
    void OnParam(const Params& param) override;

private:
    void OnUpdate() override;

    float time_ = 0;         ///< Seconds left.
    float line_height_ = 0;  ///< The board's height for a text of one line, as it was made.
    Vec3 line_centre_;       ///< And where it stands then.
};

}  // namespace game
