/*
 * Brings settings into range and gathers a hierarchy's joints, logging what a person setting up a
 * swing needs to check.
 */
#include "physics/swing/settings_support.h"

#include "engine/core/log.h"

namespace swing {

using engine::Log;

void EnforceRange(float& value, float low, float high, std::string_view message) {
    if (value >= low && value <= high) return;
    Log::Info("{}", message);
    value = Clamp(value, low, high);
}

Objects CollectJoints(Object& root, engine::Search search) {
    Objects joints{root};
    for (const Ref<Object>& child : root.children()) {
        child->Visit(search, [&](Object& joint) { joints.emplace_back(joint); });
    }
    // The root is in the list from the start, so a size of 1 means that no descendant was found.
    if (joints.size() == 1) {
        Log::Info("Child not found");
        return joints;
    }
    for (std::size_t i = 0; i < joints.size(); ++i) {
        Log::Info("Please proofread. / Array No= {} / Object Name= {}", i, joints[i]->name());
    }
    return joints;
}

}  // namespace swing
