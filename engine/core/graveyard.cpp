/*
 * Bury takes ownership and marks what it is given as destroyed, the Finalize methods run the hooks
 * later, and Free drops the memory. Free calls no hook itself, so FinalizeAll has to come before
 * it.
 */
#include "engine/core/graveyard.h"

namespace engine {

void Graveyard::Bury(std::unique_ptr<Object> tree) {
    SetLife(*tree, Tracked::Life::kDestroyed);
    trees_.push_back(std::move(tree));
}

void Graveyard::Bury(std::unique_ptr<Component> component) {
    component->SetLife(Tracked::Life::kDestroyed);
    component->running_ = false;
    components_.push_back(std::move(component));
}

void Graveyard::Finalize(Object& tree) {
    if (tree.handle().IsUsable()) return;
    SetLife(tree, Tracked::Life::kFinalizing);
    // Nothing can join or leave a tree that is not alive, so the hooks may run during the walk.
    tree.Visit(Search::kAll, [](Object& object) {
        for (const auto& component : object.components_) component->Finalize();
    });
    SetLife(tree, Tracked::Life::kDestroyed);
}

void Graveyard::FinalizeNamed(std::string_view name) {
    // Walks by index because a hook may bury another tree, which can reallocate the list; the size
    // is read afresh each time.
    for (std::size_t i = 0; i < trees_.size(); ++i) {
        if (trees_[i]->name() == name) Finalize(*trees_[i]);
    }
}

void Graveyard::FinalizeAll() {
    std::size_t trees_done = 0;
    std::size_t components_done = 0;
    // Hooks can bury more, so both sizes are reread: a last tree that buries one component gives 0
    // < 1 and another round.
    while (trees_done < trees_.size() || components_done < components_.size()) {
        if (components_done < components_.size()) {
            components_[components_done++]->Finalize();
        } else {
            Finalize(*trees_[trees_done++]);
        }
    }
}

void Graveyard::Free() {
    // Destructors may bury more; that waits for the next frame.
    const auto trees = std::exchange(trees_, {});
    // Declared last, so destroyed first: the loose components go before the trees.
    const auto components = std::exchange(components_, {});
}

void Graveyard::SetLife(Object& tree, Tracked::Life life) {
    tree.Visit(Search::kAll, [life](Object& object) {
        object.SetLife(life);
        object.active_in_hierarchy_ = false;
        for (const auto& component : object.components_) {
            component->SetLife(life);
            component->running_ = false;
        }
    });
}

}  // namespace engine
