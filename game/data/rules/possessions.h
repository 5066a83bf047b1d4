#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "game/data/tables/reward.h"
#include "game/net/proto/fwd.h"

/// The rules of the player record, free of widgets and of static state: the client and the local server both
/// apply them, which keeps their two copies of a player equal.
namespace game::rules {

using Roles = std::vector<std::shared_ptr<kez::role_t>>;

bool Contains(const auto& list, const auto& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// The owned role of that t_role row, or null.
std::shared_ptr<kez::role_t> FindRoleOfTemplate(const Roles& roles, int template_id);
/// The owned role of that guid, or null.
std::shared_ptr<kez::role_t> FindRole(const Roles& roles, std::uint64_t guid);
/// Adds the role with its avatar. False when a role of its kind is already owned.
bool AddRole(kez::player_t& player, Roles& roles, std::shared_ptr<kez::role_t> role);

int ItemCount(const kez::player_t& player, int id);
void AddItem(kez::player_t& player, int id, int num);
/// An item that runs out leaves the list.
void RemoveItem(kez::player_t& player, int id, int num);

// Each is false when nothing changed: the thing was already owned, or no chest slot is free.
bool AddAvatar(kez::player_t& player, int id);
bool AddHeadFrame(kez::player_t& player, int id);
bool AddFashion(kez::player_t& player, int id);
bool AddChest(kez::player_t& player, int id);

/// Wears that fashion in the slot of its kind; 0 takes the kind's fashion off.
void WearFashion(kez::player_t& player, int kind, int id);

/// Adds (or spends) gold, jewels, experience or snow; missing snow is paid in jewels. `on_level_up` runs
/// after each level gained.
void AddResource(kez::player_t& player, int id, int amount, const std::function<void()>& on_level_up = {});
/// Also raises the best cup reached.
void SetCup(kez::player_t& player, int cup);

/// Applies one reward. Roles are left out: they need a record, and come through `AddRole`.
void Grant(kez::player_t& player, const Rds& reward);

void RefreshDay(kez::player_t& player);
void RefreshWeek(kez::player_t& player);

}  // namespace game::rules
