/*
 * Counts an achievement bar up by one point per UpdateAchieveExpScroll call until the gained
 * points are in. The constructor fixes the last point and the last level once. Each update then
 * takes the fill from Fraction for the current level and point, moves the level labels on when the
 * bar is full, and advances the point last.
 */
#include "game/lobby/profile/achieve_level_bar.h"

#include "game/data/tables/config.h"

namespace game {
namespace {

/// Where a count to `points` stops: the first level from `from_level` up that takes at least as many points
/// (the top when none does), or the one below it when it takes more.
int LevelReached(int from_level, int points) {
    int level = from_level;
    for (; level < Config::max_achieve_level; ++level) {
        const tdic_achievement_reward* row = Config::get_t_achievement_reward(level);
        if (row && row->total_point >= points) break;
    }
    const tdic_achievement_reward* reached = Config::get_t_achievement_reward(level);
    // With level 3 taking 100 points and level 4 taking 150, a count from level 3 to 120 stops the
    // loop at 4 and gives 3, while a count to 150 gives 4.
    return reached && reached->total_point == points ? level : level - 1;
}

}  // namespace

AchieveLevelBar::AchieveLevelBar(BEventListener& panel, Object& content, int level, int points, int gained)
    : panel_(panel),
      sc(content.Get<ProgressBar>("slider")),
      l_level(content.Get<Label>("lb/achieve_level")),
      r_level(content.Get<Label>("next_level_lb")),
      arrow(content.Child("arrow")),
      now_level(level),
      current_point(points),
      final_point_(points + gained),
      final_level(LevelReached(level, final_point_)) {
    ShowLevels();
    sc->SetValue(Fraction().value_or(1));
}

void AchieveLevelBar::UpdateAchieveExpScroll() {
    const std::optional<float> fraction = Fraction();
    if (!fraction || current_point > final_point_) return;
    if (*fraction >= 1) {
        ++now_level;
        ShowLevels();
        panel_.PlaySound("levelup");
    }
    // A bar that fills on reaching the final level drops to empty; on an earlier level it stays
    // full until the next call.
    sc->SetValue(*fraction >= 1 && now_level == final_level ? 0 : *fraction);
    ++current_point;
}

std::optional<float> AchieveLevelBar::Fraction() const {
    const tdic_achievement_reward* next = Config::get_t_achievement_reward(now_level + 1);
    if (!next) return std::nullopt;
    if (next->level_up_point <= 0) return 1;
    // For a total of 150 and a climb of 50 the start is 100, so 120 points fill 20 / 50 = 0.4.
    const int climb_start = next->total_point - next->level_up_point;
    return static_cast<float>(current_point - climb_start) / static_cast<float>(next->level_up_point);
}

void AchieveLevelBar::ShowLevels() {
    l_level->SetText(std::to_string(now_level));
    r_level->SetText(std::to_string(now_level + 1));
    r_level->object().SetActive(now_level < final_level);
    arrow->SetActive(now_level < final_level);
}

}  // namespace game
