#pragma once

#include <string>

// What the display writes, apart from the widgets that show it.

namespace game {

/// "07:45".
std::string ClockText(int seconds);
/// Green, yellow or red by how playable it is.
std::string PingText(int milliseconds);
std::string FrameRateText(int frames_per_second);

/// It starts with the team's colour code. Empty for a camp without a row.
std::string TeamName(int camp);
std::string ColorOfTeam(const std::string& team_name);
/// "[5AB0F0](Blue Jays)".
std::string InBrackets(std::string team_name);

/// How a knockout is announced.
struct KillCall {
    std::string key;
    std::string sound;  ///< Empty for none.
};

/// Longer streaks are called as this one is.
constexpr int kLastCalledStreak = 8;
KillCall CallForKill(int streak, bool involves_boss);

}  // namespace game
