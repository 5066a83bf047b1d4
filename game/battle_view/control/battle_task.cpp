/*
 * Keeps each pass's callbacks in a list and runs them in order.
 */
#include "game/battle_view/control/battle_task.h"

#include <algorithm>

namespace game {

void BattleTask::Beats::Add(const std::string& name, Action callback) {
    if (std::ranges::none_of(entries_, [&](const auto& entry) { return entry.first == name; })) {
        entries_.emplace_back(name, std::move(callback));
    }
}

void BattleTask::Beats::Remove(const std::string& name) {
    std::erase_if(entries_, [&](const auto& entry) { return entry.first == name; });
}

void BattleTask::Beats::Run() const {
    // Walks a copy, because a callback may add or remove entries. One removed meanwhile still runs
    // in this pass.
    for (const auto entries = entries_; const auto& [name, callback] : entries) callback();
}

}  // namespace game
