#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

/// Holds what was destroyed this frame, so that code further up the stack never touches freed memory.
class Graveyard {
public:
    void Bury(std::unique_ptr<Object> tree);
    void Bury(std::unique_ptr<Component> component);

    /// Runs the destruction hooks of a buried tree, unless they have run.
    void Finalize(Object& tree);
    void FinalizeNamed(std::string_view name);
    /// Also those of whatever the hooks themselves destroy.
    void FinalizeAll();
    void Free();

private:
    static void SetLife(Object& tree, Tracked::Life life);

    std::vector<std::unique_ptr<Object>> trees_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
