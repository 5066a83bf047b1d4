#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {

/// The started components that use one per-frame hook, in update order.
class UpdateList {
public:
    using Hook = void (Component::*)();

    explicit UpdateList(Hook hook) : hook_(hook) {}

    /// Never called during Run: components join only in the start phase.
    void Add(Component& component);
    void Run();

private:
    struct Entry {
        Ref<Component> component;
        int order;
    };

    Hook hook_;
    std::vector<Entry> entries_;
};

}  // namespace engine
