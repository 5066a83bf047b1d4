#pragma once

#include <string>
#include <vector>

#include "game/units/body_radius.h"

namespace game {

/// One timed entry. Its `m_type` says which attributes the three lists hold.
struct s_action {
    float m_time = 0;  ///< Seconds from the start of the set.
    std::string m_type;
    std::vector<float> m_floats;
    std::vector<int> m_ints;
    std::vector<std::string> m_string;
};

/// What a model does when it is told "run". Several sets may share a name.
struct s_action_set {
    std::string m_name;
    std::vector<s_action> m_actions;
};

/// One piece of a named outfit.
struct ScriptPart {
    std::string set_name;
    std::string type;
    std::string pack;
    std::string bone;  ///< Empty for a skinned part...
    std::string part;  ///< ...which is this path in the pack.
};

/// A model's "unit/<name>/<name>.xml" (docs/battle_view.md).
struct ActionScript {
    /// A fault is logged and ends the reading; what was complete by then is kept.
    static ActionScript Load(const std::string& model_name);

    bool has_root = false;
    int m_round = kDefaultBodyRadius;  ///< The body's radius in world units.
    std::vector<s_action_set> m_actions;
    std::vector<ScriptPart> parts;
};

}  // namespace game
