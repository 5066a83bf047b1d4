/*
 * Turns numbers, team names and kill streaks into the strings and keys that the display's members
 * show. The functions keep no state, and the colours are written into the text as codes in square
 * brackets.
 */
#include "game/battle_view/hud/hud_texts.h"

#include <fmt/core.h>

#include <algorithm>

#include "game/data/tables/config.h"

namespace game {
namespace {

constexpr std::size_t kColorCodeLength = 8;

constexpr int kLeastPingShown = 10;
constexpr int kGoodPing = 80;
constexpr int kFairPing = 150;
constexpr int kMostPingShown = 2000;
constexpr int kGoodFrameRate = 20;
constexpr int kFairFrameRate = 15;

constexpr int kFirstCalledStreak = 3;

// `good` is tested first, so `fair` matters only when it fails: a ping of 80 is green, 81 yellow
// and 151 red.
std::string Graded(const std::string& text, bool good, bool fair) {
    return fmt::format("[{}]{}[-]", good ? "00ff00" : fair ? "ffff00" : "ff0000", text);
}

}  // namespace

std::string ClockText(int seconds) { return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60); }

std::string PingText(int milliseconds) {
    // 5 reads "<10ms" and 2500 reads ">2000ms". The colour is graded from the ping as measured,
    // not from the clamped number.
    const char* bound = milliseconds < kLeastPingShown ? "<" : milliseconds > kMostPingShown ? ">" : "";
    return Graded(fmt::format("{}{}ms", bound, std::clamp(milliseconds, kLeastPingShown, kMostPingShown)),
                  milliseconds <= kGoodPing, milliseconds <= kFairPing);
}

std::string FrameRateText(int frames_per_second) {
    return Graded(std::to_string(frames_per_second), frames_per_second >= kGoodFrameRate,
                  frames_per_second >= kFairFrameRate);
}

std::string TeamName(int camp) {
    const t_teamid* row = Config::get_t_teamid(camp);
    return row ? row->name : "";
}

std::string ColorOfTeam(const std::string& team_name) { return team_name.substr(0, kColorCodeLength); }

std::string InBrackets(std::string team_name) {
    // The bracket opens after the 8 characters of the colour code, so that the brackets take the
    // team's colour too. A name shorter than a code is bracketed from its start, and an empty one
    // gives "()".
    return team_name.insert(team_name.size() < kColorCodeLength ? 0 : kColorCodeLength, "(") + ")";
}

KillCall CallForKill(int streak, bool involves_boss) {
    static const KillCall kStreakCalls[] = {
        {"BattlePanel_025", "killrs_001"}, {"BattlePanel_024", "killrs_002"},
        {"BattlePanel_023", "killrs_003"}, {"BattlePanel_022", "killrs_004"},
        {"BattlePanel_021", "killrs_005"}, {"BattlePanel_020", "killrs_006"}};
    // A boss outranks any streak, and neither this call nor the one for short streaks has a sound.
    if (involves_boss) return {"BattlePanel_019", ""};
    if (streak < kFirstCalledStreak) return {"BattlePanel_018", ""};
    // A streak of 3 takes entry 0, and 8 or more takes entry 5. The table must keep one entry for
    // each streak from `kFirstCalledStreak` to `kLastCalledStreak`.
    return kStreakCalls[std::min(streak, kLastCalledStreak) - kFirstCalledStreak];
}

}  // namespace game
