#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/launch_resets.h"
#include "engine/core/ref.h"

namespace game {

class Joystick;

/// The on-screen sticks by name: the battle screen registers them and the battle reads them.
class Joy {
public:
    static void OnInit(const std::string& name, const engine::Ref<Joystick>& joy) { joy_map_[name] = joy; }

    static engine::Ref<Joystick> Get(std::string_view name) {
        const auto found = joy_map_.find(name);
        return found == joy_map_.end() ? engine::Ref<Joystick>() : found->second;
    }

private:
    static inline std::map<std::string, engine::Ref<Joystick>, std::less<>> joy_map_;
    static inline const bool kReset = engine::LaunchResets::Keep("Joy", joy_map_);
};

}  // namespace game
