#pragma once

#include <span>
#include <string>
#include <string_view>

#include "game/data/tables/reward.h"
#include "game/shell/engine_names.h"

namespace game {

/// What "DetailPanel" is opened with: "1+2" for jewels.
std::string DetailKey(int type, int id);
void ShowDetail(int type, int id);

/// A head frame is not counted, whatever its amount says.
int ShownCount(const Rds& reward);

/// A reward's picture, quality and count under `parent`; a click opens its detail card. Empty when the tables
/// do not know the reward. The picture is the first child, and is named by the detail key.
Ref<Object> AddRewardIcon(Object& parent, const Rds& reward, std::string_view model = "reward_res");

/// Shows `reward` with `count` on `icon` when one is given, dressing it again, or else on a new icon that it
/// adds under `parent`. The picture is named by the detail key. Empty when the tables do not know the reward.
Ref<Object> ShowRewardIcon(Object& parent, Ref<Object> icon, const Rds& reward, int count,
                           std::string_view model = "reward_res");

/// Replaces the children of `grid`, which has a Grid, by the icons of these rewards.
void ShowRewardIcons(Object& grid, std::span<const Rds> rewards);

}  // namespace game
