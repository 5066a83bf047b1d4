#pragma once

// Content that a battle can do without. It is asked for in the middle of a frame, which must end as it does
// on every peer, so a missing or damaged file is logged and gives nothing.

#include <string>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"

namespace game {

/// What `load` gives, or else that type's empty value.
template <class Load>
auto OrNothing(Load load) -> decltype(load()) {
    try {
        return load();
    } catch (const engine::ContentError& error) {
        engine::Log::Warning("{}", error.what());
        return {};
    }
}

inline engine::Ref<const engine::Object> FindTemplate(const std::string& path) {
    return OrNothing([&] { return &engine::Templates::Require(path); });
}

}  // namespace game
