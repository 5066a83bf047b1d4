#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/shell/engine_names.h"

namespace game {

/// Runs named callbacks at three points of every frame, each in the order of adding. Adding a name that is
/// there already does nothing. A callback that throws ends its pass.
class BattleTask : public Component {
public:
    // What each pass runs: no argument, no result.
    using UpdateBeat = Action;
    using LateUpdateBeat = Action;
    using FixUpdateBeat = Action;

    void AddUpdate(const std::string& name, UpdateBeat callback) {
        update_list.Add(name, std::move(callback));
    }
    void RemoveUpdate(const std::string& name) { update_list.Remove(name); }
    void AddLateUpdate(const std::string& name, LateUpdateBeat callback) {
        lateupdate_list.Add(name, std::move(callback));
    }
    void RemoveLateUpdate(const std::string& name) { lateupdate_list.Remove(name); }
    void AddFixUpdate(const std::string& name, FixUpdateBeat callback) {
        fixupdate_list.Add(name, std::move(callback));
    }
    void RemoveFixUpdate(const std::string& name) { fixupdate_list.Remove(name); }

private:
    class Beats {
    public:
        void Add(const std::string& name, Action callback);
        void Remove(const std::string& name);
        /// Changes made meanwhile count from the next pass.
        void Run() const;

    private:
        std::vector<std::pair<std::string, Action>> entries_;
    };

    void OnUpdate() override { update_list.Run(); }
    void OnLateUpdate() override { lateupdate_list.Run(); }
    void OnFixedUpdate() override { fixupdate_list.Run(); }

    Beats update_list;
    Beats lateupdate_list;
    Beats fixupdate_list;
};

}  // namespace game
