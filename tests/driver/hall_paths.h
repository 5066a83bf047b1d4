#pragma once

#include <string>

#include "game/lobby/hall/hall_buttons.h"

namespace test {

namespace hall_button = game::hall_button;

/// The driver's path of something in the hall: `InHall(hall_button::kPlay)`.
inline std::string InHall(const std::string& path) { return "HallPanel/" + path; }
inline std::string InSettingsMenu(const std::string& button) {
    return "SetPanel/main_panel/btn_root/" + button;
}

inline constexpr const char* kSingleBattleCard = "HallPanel/mode_panel/main_panel/mode_view/1";

}  // namespace test
